// The page's icons (the tab's, a home screen's), fetched only once the
// first frame is up: the page holds them inert until then.
export function showIcons() {
  const icons = document.getElementById('icons');
  if (icons)
    document.head.appendChild(icons.content);
}
