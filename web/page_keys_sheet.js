// The Keys sheet, where the player chooses keys of their own for the
// game's (page_own_keys.js keeps them): a key of the game, then the
// player's key or pad button for it.
import { state } from './page_state.js';
import { setPaused } from './page_pause.js';
import { canvas } from './page_screen.js';
import { gameKeyNames, give, yoursFor } from './page_own_keys.js';

const $ = (id) => document.getElementById(id);
let choosing = null, padTimer = null;

function showRows() {
  const table = $('keys-table');
  table.textContent = '';
  for (const game of gameKeyNames()) {
    const row = table.insertRow();
    row.insertCell().textContent = game;
    row.insertCell().textContent = yoursFor(game) || '—';
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = game;
    button.textContent = choosing === game ? 'Press your key or a pad button…' : 'Change';
    button.addEventListener('click', () => choose(game));
    row.insertCell().appendChild(button);
  }
}

// The first pad button pressed while a key is chosen is the player's for it.
function watchPadButtons() {
  clearInterval(padTimer);
  const before = new Set();
  padTimer = setInterval(() => {
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : [])
      pad && pad.buttons.forEach((button, index) => {
        const id = pad.index + ':' + index;
        if (button.pressed && !before.has(id) && choosing) {
          give(choosing, 'pads', String(index));
          chosen();
        }
        if (button.pressed) before.add(id); else before.delete(id);
      });
  }, 30);
}

function choose(game) {
  choosing = game;
  showRows();
  watchPadButtons();
}

function chosen() {
  choosing = null;
  clearInterval(padTimer);
  showRows();
}

// keyName(event): the key's name as the game's keys are named, or null.
export function showKeysDialog(keyName) {
  const dialog = $('keys-dialog');
  $('own-keys').addEventListener('click', () => {
    if (state.replay || state.ended)
      return;
    setPaused(true);
    choosing = null;
    showRows();
    dialog.showModal();
  });
  // Taken before anything else sees it, wherever the focus is.
  document.addEventListener('keydown', (event) => {
    if (!dialog.open || !choosing)
      return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Backspace') {
      give(choosing, 'keys', null);
      give(choosing, 'pads', null);
    } else if (event.key !== 'Escape' && keyName(event)) {
      give(choosing, 'keys', keyName(event));
    }
    chosen();
  }, true);
  const back = () => {
    chosen();
    canvas.focus();
    setPaused(false);
  };
  dialog.addEventListener('close', back);   // Esc, or the button
  $('keys-close').addEventListener('click', () => {
    dialog.close();
    back();   // at once: the close event comes a moment later
  });
}
