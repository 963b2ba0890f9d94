// Pausing: the game's thread waits in its sleep while the page is hidden or
// without the focus, or a replay is held, until it is shown and has the
// focus again; a click on the pause line or a key ends it.
import { state } from './page_state.js';
import { canvas } from './page_screen.js';
import { listenForPads, stop } from './page_input.js';

const note = document.getElementById('paused');

function holding() {
  return state.paused || state.held;
}

// Lets the sleeps that waited out a pause or a hold go on.
export function letGo() {
  if (holding())
    return;
  const waiting = state.resume;
  state.resume = [];
  waiting.forEach((resolve) => resolve(1));
}

const goingOn = [];

// listener(): called each time the game goes on after a pause.
export function whenGoingOn(listener) {
  goingOn.push(listener);
}

export function setPaused(paused) {
  if (state.ended || paused === state.paused)
    return;
  state.paused = paused;
  note.hidden = !paused;
  if (!paused)
    goingOn.forEach((listener) => listener());
  if (paused && state.wake)
    state.wake();  // the game's sleep ends now, and the next one waits out the pause
  listenForPads(!paused);
  if (paused)
    stop();
  letGo();
}

// Resolves after ms, at once when a key comes, and only once the page is
// shown again when it is paused; 1 when it was paused.
export function sleep(ms) {
  return new Promise((resolve) => {
    if (holding()) {
      state.resume.push(resolve);
      return;
    }
    const timer = setTimeout(() => { state.wake = null; resolve(0); }, ms);
    state.wake = () => { clearTimeout(timer); state.wake = null; resolve(0); };
  });
}

export function watchPause() {
  document.addEventListener('visibilitychange', () => { if (document.hidden) setPaused(true); });
  window.addEventListener('blur', () => setPaused(true));
  note.addEventListener('click', () => { canvas.focus(); setPaused(false); });
  const comeBack = () => {
    if (!document.hidden)
      setPaused(false);
  };
  canvas.addEventListener('focus', comeBack);
  window.addEventListener('focus', comeBack);
}
