// The keys for the game: the keyboard's, the touch keys' and the pads'
// (page_input.js), by their key-script names, queued until the game takes
// them. A key that ends a pause only ends it; a replay takes none but the
// help sheet's.
import { state } from './page_state.js';
import { canvas } from './page_screen.js';
import { setPaused } from './page_pause.js';
import { attach, press, release } from './page_input.js';
import { ownKey } from './page_own_keys.js';

// The browser's key names as the key scripts name them; one printable
// character is sent as it is. The machine gives their values.
const DOM_NAMES = {
  ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
  ' ': 'space', Escape: 'esc', Enter: 'enter', F1: 'help',
};
const SCROLL_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'PageUp', 'PageDown', 'Home', 'End'];

export function sendKey(name) {
  if (state.ended)
    return;
  if (state.paused) {
    setPaused(false);
    return;
  }
  if (state.replay && name !== 'help' && !state.help)
    return;
  state.keys.push(name);
  state.lastKeyAt = performance.now();
  if (state.wake)
    state.wake();
}

// The next key for the game, or null.
export function nextKey() {
  return state.keys.length ? state.keys.shift() : null;
}

// A keyboard key's name as the key scripts name it, or null.
export function keyName(event) {
  return DOM_NAMES[event.key] || (event.key.length === 1 ? event.key : null);
}

function forGame() {
  const at = document.activeElement;
  return at === canvas || at === document.body || at === null;
}

// again: what Enter does once the game has ended.
export function takeKeys(again) {
  attach(sendKey);
  document.addEventListener('keydown', (event) => {
    if (!forGame() || event.ctrlKey || event.altKey || event.metaKey)
      return;
    if (SCROLL_KEYS.indexOf(event.key) >= 0)
      event.preventDefault();
    if (state.ended) {
      if (event.key === 'Enter') {
        event.preventDefault();
        again();
      }
      return;
    }
    const name = keyName(event);
    if (!name)
      return;
    event.preventDefault();
    if (!event.repeat)   // the machine repeats a held key itself, as in the window
      press('key:' + event.code, name === 'help' ? name : ownKey(name));
  });
  document.addEventListener('keyup', (event) => release('key:' + event.code));
  canvas.addEventListener('click', () => {
    if (state.offer)
      sendKey('enter');
  });
}
