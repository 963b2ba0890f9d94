// The game's module (GAME.wasm, the part its first frame needs, with its
// deferred part after it, page_deferred.js; and module.js, emscripten's
// JavaScript for every game's wasm), run in the page:
// its files asked for first, then the Module the frontend (web.cpp) calls,
// with the page's parts behind its Module.web* functions. Every game played
// is recorded as MG_RECORD records one, into the page's memory; a replay
// plays its script there, in a folder of its own.
import { state } from './page_state.js';
import { canvas, putPicture } from './page_screen.js';
import { nextKey } from './page_keys.js';
import { sleep } from './page_pause.js';
import { keyHeld, listenForPads, showTouchKeys, stop } from './page_input.js';
import { showPromptKeys } from './page_prompt_keys.js';
import { setPlayArea } from './page_view.js';
import { shiftJisLines } from './page_output.js';
import * as records from './page_records.js';
import { ownKeysLine } from './page_own_keys.js';
import { attach, deferred, partOf, placeholders } from './page_deferred.js';

const RECORDING = '/record.keys', REPLAYING = '/replay.keys';
const $ = (id) => document.getElementById(id);
let started = () => {};   // what the page does once the first frame is up, or at an end before it

// The module's code (compiled as it comes), the first part of the font ROM
// (both, and the module's JavaScript, asked for already by the page's head)
// and the player's records, so that they come while the page sets itself up.
export function fetchGame(game, replay) {
  const code = fetch(game + '.wasm');
  const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(code) :
    code.then((answer) => answer.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
  compiled.catch(() => {});   // said when the module is made
  const files = replay ? null : records.read();
  if (files)
    files.catch(() => {});   // said by the module's start
  return { compiled, fontRom: fetch('font-first.rom'), records: files };
}

// The recording so far (the machine writes it a line at a time), or the script replayed.
export function scriptBytes() {
  if (state.replay)
    return state.script;
  try {
    return globalThis.FS.readFile(RECORDING);
  } catch (e) {
    return null;
  }
}

// The game's end, said under the picture; Enter or a click starts it again.
export function ended(text) {
  if (state.ended)
    return;
  state.ended = true;
  listenForPads(false);
  const note = $('ended');
  note.textContent = text + (state.replay ? ' Press Enter or click here to watch it again.' :
                                           ' Press Enter or click here to start again.');
  note.hidden = false;
  note.addEventListener('click', () => location.reload());
  if (!state.frames)
    started();
}

// Why a tile file could not be used, as the game's failed start says it
// ("... cannot be loaded: " and the game's reason).
function tileFault(line) {
  const said = /cannot be loaded: (.*)$/.exec(line);
  return said ? ' (' + said[1] + ')' : '';
}

function endedWith(status, lastError, tileFile) {
  let why = state.replay ? (status === 2 ? 'The replay could not be played: ' + lastError + '.' : 'The replay has ended.') :
            status === 0 ? 'The game has ended.' : 'The game stopped (status ' + status + ').';
  if (status === 1 && tileFile)
    why += ' Your tile file could not be used' + tileFault(lastError) + ': choose the standard set above, or another file.';
  ended(why);
}

// The game in progress is kept by one tab at a time, as the machine's lock
// keeps it by one native game: the lock, held for the page's life, or a
// line saying this tab keeps nothing; resolves true when this tab keeps it.
export function holdGame(game) {
  let locks = null;
  try {
    locks = navigator.locks;
  } catch (e) { /* refused, as in a sandboxed frame: no other tab to keep it from */ }
  if (!locks)
    return Promise.resolve(true);
  return new Promise((resolve) => {
    locks.request('game.' + game, { ifAvailable: true }, (lock) => {
      resolve(!!lock);
      return lock ? new Promise(() => {}) : null;
    }).catch(() => resolve(true));
  });
}

// Whether the offline worker serves the page (and so the whole site).
function siteCached() {
  try {
    return !!navigator.serviceWorker.controller;
  } catch (e) {
    return false;   // none here (a file, a sandboxed frame)
  }
}

// Starts the game: fetched from fetchGame, the chooser's settings, the
// address's clock, the replayed script (or null), whether this tab keeps
// the game in progress (a promise: the module is made ready meanwhile, and
// the program starts once it is known, with the records), and what to do
// once its first frame is up.
export function runGame(fetched, chooser, time, script, keeps, firstFrame) {
  started = firstFrame;
  const tileFile = chooser.ownTileFile();
  const env = {}, files = [];
  let lastError = '';
  if (time !== null)
    env.MG_TIME = time;   // fixes the clock the games seed from, so a shared link deals the same game
  if (script) {
    state.script = script;
    files.push({ path: REPLAYING, bytes: script });
    env.MG_KEYS = REPLAYING;
    env.MG_DISPLAY = 'web';
  } else {
    env.MG_RECORD = RECORDING;
  }
  const known = keeps.then((kept) => {
    if (!kept && !script)
      env.MG_RESUME = '0';
  });
  const folder = fetched.records && { files: known.then(() => fetched.records), attach: records.attach };
  if (folder)
    folder.files.catch(() => {});   // said by the module's start
  // The module's deferred part, fetched from the first frame on; a game
  // that cannot get it ends. A start with more to read than a plain first
  // one (a replayed script, a tile file of one's own, records) runs more of
  // the module before its first wait, and one with the site in the offline
  // worker's cache may be offline: it has the part before it starts.
  partOf(state.game);
  const notLoaded = (error) => ended('The game could not be loaded: ' + error + '.');
  const restOfCode = (how = 'after the first frame') => deferred(how).catch((error) => {
    notLoaded(error);
    return new Promise(() => {});
  });
  const hasRecords = fetched.records ? fetched.records.then((found) => Object.keys(found).length > 0, () => false) : null;
  const wholeFirst = Promise.resolve(!!script || !!tileFile || siteCached() || hasRecords)
    .then((whole) => whole && restOfCode('before the start'));
  window.Module = {
    thisProgram: state.game,   // the name the program gives itself, in its recordings too
    arguments: chooser.arguments(tileFile),
    webSetUp: { tileFile, env, files, records: folder },
    webFontRom: fetched.fontRom,
    stdout: shiftJisLines(),
    printErr(text) {
      lastError = text;
      console.warn(text);
    },
    webGrey: chooser.grey,
    webNextKey: nextKey,
    webKeyHeld: keyHeld,
    webFace(text) {
      showTouchKeys(text, $('keys-left'), $('keys-right'));
      setPlayArea(text);
    },
    webPrompts: showPromptKeys,
    webOffer(shown) { state.offer = !!shown; },
    webOwnKeys: ownKeysLine,
    webHelp(shown) {
      state.help = !!shown;
      stop();
    },
    webRate: () => state.rate,
    webPutPicture(bytes, top, rows) {
      putPicture(bytes, top, rows);
      if (state.frames === 1) {
        canvas.focus();   // here, not sooner: a focus lays the whole page out at once
        listenForPads(!state.paused);
        firstFrame();
        restOfCode();
      }
    },
    webSleep(ms) {
      records.look();   // what the program saved before it waits
      return sleep(ms);
    },
    webDeferred: restOfCode,
    webClosed: records.look,
    onExit(status) {
      records.look();
      state.status = status;
      endedWith(status, lastError, tileFile);
    },
    onAbort: (what) => ended('The game failed: ' + what + '.'),
    instantiateWasm: (imports, done) => {
      imports.placeholder = placeholders(notLoaded);
      fetched.compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => {
          attach(instance);
          wholeFirst.then(() => done(instance));
        }, notLoaded);
      return {};
    },
  };
  const code = document.createElement('script');
  code.src = 'module.js';
  document.body.appendChild(code);
}
