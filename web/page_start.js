// The page's start, its steps in order: what the address asks for, the
// game's files asked for first, the chooser, then for a game its screen,
// pause, keys, touches and a replay's bar, its replayed script, the game
// itself, and once its first frame is up the page's second part: the
// buttons under the picture, the Keys sheet, the game pads, the offline
// worker and the icons.
import { readAddress } from './page_address.js';
import { chooser, TILE_FILE_MAX } from './page_chooser.js';
import { state } from './page_state.js';
import { say } from './page_note.js';
import { showScreen } from './page_screen.js';
import { watchPause } from './page_pause.js';
import { keyName, takeKeys } from './page_keys.js';
import { takeTouches } from './page_touch.js';
import { takePads } from './page_input.js';
import { giveClicks, keepClicks } from './page_early_clicks.js';
import { showReplayBar } from './page_replay_bar.js';
import { unpack } from './page_replay.js';
import { ended, fetchGame, holdGame, runGame, scriptBytes } from './page_game.js';

function start() {
  const address = readAddress();
  const replay = address.packed !== null;
  const fetched = address.game && fetchGame(address.game, replay);
  // Whether this tab keeps the game in progress, asked beside the records:
  // the browser answers both from its storage, which a first visit sets up.
  const keeps = !address.game || replay ? Promise.resolve(false) : holdGame(address.game);
  window.addEventListener('hashchange', () => location.reload());   // a new replay link in this tab
  const settings = chooser(address);
  if (!address.game) {
    chooserAlone(address.asked);
    startLater(null);
    return;
  }
  state.game = address.game;
  state.replay = replay;
  markGame(address.game);
  showScreen();
  watchPause();
  takeKeys(() => location.reload());
  takeTouches();
  keepClicks();
  if (state.replay)
    showReplayBar();
  const script = state.replay ? unpack(address.packed) : Promise.resolve(null);
  const tiles = state.replay && address.tileset ? unpack(address.tileset, 'its tile file', TILE_FILE_MAX) : null;
  keeps.then((kept) => {
    if (!kept && !state.replay)   // a replay keeps no game in progress of its own
      say('This game is open in another tab too: the game in progress is kept by that one.');
  });
  Promise.all([script, tiles]).then(([bytes, tileFile]) => {
    if (tileFile)
      settings.useLinkTiles(tileFile);
    runGame(fetched, settings, address.time, bytes, keeps, () => startLater(settings));
  }, (error) => {
    ended('This replay link cannot be played: ' + error.message + '.');
    startLater(settings);
  });
}

// The page's second part, fetched once the game's first frame is up (or it
// has ended without one), so that the first frame waits for none of it:
// the buttons, the Keys sheet, the game pads, then the offline worker and the page's icons
// (alone on the chooser).
let later = null;
function startLater(settings) {
  later = later || import('./page_later.js').then((part) => {
    if (settings) {
      part.showTools(settings, scriptBytes);
      part.showKeysDialog(keyName);
      takePads(part.listenForPads);
      giveClicks();
    }
    part.takeWorker();
    part.showIcons();
  }, () => { /* not fetched (offline, with no worker yet): the buttons stay still */ });
}

// The chooser alone; a name that is no game's is said so.
function chooserAlone(asked) {
  document.documentElement.className = '';
  if (asked !== null)
    say('There is no game named "' + asked + '" here: choose one above.');
}

function markGame(game) {
  document.querySelectorAll('a.game').forEach((anchor) => {
    if (anchor.dataset.game === game)
      anchor.classList.add('current');
  });
  document.title = game + ' — ' + document.title;
}

start();
