// The browser's small storage (localStorage, sessionStorage), which may
// refuse every call (blocked in a frame, a private mode): the page then
// plays on with what it has. The page's own keys start with "page.".
function kept(where) {
  return where === 'tab' ? window.sessionStorage : window.localStorage;
}

// The value kept under name ('browser' or 'tab' wide), or null.
export function stored(where, name) {
  try {
    return kept(where).getItem('page.' + name);
  } catch (e) {
    return null;
  }
}

// Keeps value under name (null: forgets it); '' when kept, else why not.
export function store(where, name, value) {
  try {
    if (value === null)
      kept(where).removeItem('page.' + name);
    else
      kept(where).setItem('page.' + name, value);
    return '';
  } catch (e) {
    return String(e.message || e);
  }
}
