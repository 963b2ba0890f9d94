// The player's own keys in the page: each key of the game (Esc and the help
// sheet's apart) may be given a key of the keyboard and a pad button of the
// player's, chosen in the Keys sheet (page_keys_sheet.js) and kept in the browser for every tab
// ('keys.GAME'). They are turned into the game's own keys before the game
// sees them, so recordings, links and replays hold the game's keys.
import { state } from './page_state.js';
import { store, stored, watchStored } from './page_storage.js';

let own = { keys: {}, pads: {} };   // the player's key name, or pad button, to the game's key name
let gameKeys = [];                  // the game's key names, in the face's order
let changed = () => {};             // the touch keys shown again
const storedName = () => 'keys.' + state.game;   // kept for every tab of the game

function take(text) {
  own = { keys: {}, pads: {} };
  try {
    const found = JSON.parse(text || '{}');
    for (const part of ['keys', 'pads'])
      for (const [mine, game] of Object.entries(found[part] || {}))
        if (typeof game === 'string' && gameKeys.includes(game))
          own[part][mine] = game;
  } catch (e) { /* a value not of this page's: the game's own keys only */ }
}

// The game's keys from its face lines; onChange redraws what shows them.
export function takeGameKeys(names, onChange) {
  gameKeys = names.filter((name) => name !== 'esc' && name !== 'help');
  changed = onChange;
  take(stored('browser', storedName()));
  watchStored(storedName(), (value) => {   // another tab changed them
    take(value);
    changed();
  });
}

// The game's key a key of the player's gives (else the key itself).
export const ownKey = (name) => own.keys[name] || name;
// The game's key a pad button of the player's gives, or undefined.
export const ownPad = (button) => own.pads[button];
// The player's key and pad button for a key of the game, as shown.
export function yoursFor(game) {
  const key = Object.keys(own.keys).find((mine) => own.keys[mine] === game);
  const pad = Object.keys(own.pads).find((button) => own.pads[button] === game);
  return [key, pad !== undefined ? 'pad ' + pad : undefined].filter((part) => part !== undefined).join(', ');
}

// The help sheet's line of the player's keys (ASCII, as the sheet's font
// has it), as much as a line holds; '' for none.
export function ownKeysLine() {
  const named = gameKeys.map((game) => [game, yoursFor(game)]).filter(([, yours]) => yours)
    .map(([game, yours]) => yours + ': ' + game).join('   ');
  const line = named ? 'Your keys     ' + named : '';
  return (line.length > 76 ? line.slice(0, 73) + '...' : line).replace(/[^ -~]/g, '?');
}

// The game's keys the player may give keys of their own.
export const gameKeyNames = () => gameKeys;

// Gives the game's key to the player's key or pad button (null: takes theirs away), kept.
export function give(game, part, mine) {
  for (const other of Object.keys(own[part]))
    if (other === mine || own[part][other] === game)
      delete own[part][other];
  if (mine !== null)
    own[part][mine] = game;
  store('browser', storedName(), JSON.stringify(own));
  changed();
}
