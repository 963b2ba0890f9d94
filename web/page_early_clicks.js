// The buttons that the page's second part answers (page_later.js) are on
// the page from the start: one clicked before that part is in is kept, and
// clicked again once it is, so that no click is lost while it comes.
const LATER_BUTTONS = ['show-help', 'fullscreen', 'screenshot', 'share', 'download', 'play-file', 'own-keys'];
const kept = [];

function keep(event) {
  const button = event.target.closest && event.target.closest('button');
  if (button && LATER_BUTTONS.indexOf(button.id) >= 0)
    kept.push(button);
}

export function keepClicks() {
  document.addEventListener('click', keep, true);
}

export function giveClicks() {
  document.removeEventListener('click', keep, true);
  kept.splice(0).forEach((button) => button.click());
}
