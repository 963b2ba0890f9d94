// The browser's small storage (localStorage, sessionStorage), which may
// refuse every call (blocked in a frame, a private mode): the page then
// plays on with what it has. The page's own keys start with "page.".
const PREFIX = 'page.';

function kept(where) {
  return where === 'tab' ? window.sessionStorage : window.localStorage;
}

// The value kept under name ('browser' or 'tab' wide), or null.
export function stored(where, name) {
  try {
    return kept(where).getItem(PREFIX + name);
  } catch (e) {
    return null;
  }
}

// Keeps value under name (null: forgets it); '' when kept, else why not.
export function store(where, name, value) {
  try {
    if (value === null)
      kept(where).removeItem(PREFIX + name);
    else
      kept(where).setItem(PREFIX + name, value);
    return '';
  } catch (e) {
    return String(e.message || e);
  }
}

// Calls changed with the new value (null: forgotten) whenever another tab
// changes what is kept browser-wide under name.
export function watchStored(name, changed) {
  window.addEventListener('storage', (event) => {
    if (event.key === PREFIX + name)
      changed(event.newValue);
  });
}
