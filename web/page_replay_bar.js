// A replay's own buttons: Pause (a hold, apart from the page's pause),
// Faster (1, 2, 4, 8 times the game's pace) and Restart.
import { state } from './page_state.js';
import { canvas } from './page_screen.js';
import { letGo } from './page_pause.js';

const RATES = [1, 2, 4, 8];
const $ = (id) => document.getElementById(id);

export function showReplayBar() {
  $('replay-bar').hidden = false;
  $('replay-pause').addEventListener('click', () => {
    state.held = !state.held;
    $('replay-pause').textContent = state.held ? 'Go on' : 'Pause';
    if (state.held && state.wake)
      state.wake();  // held at once: the sleep ends now, and the next one waits out the hold
    canvas.focus();
    letGo();
  });
  $('replay-faster').addEventListener('click', () => {
    state.rate = RATES[(RATES.indexOf(state.rate) + 1) % RATES.length];
    $('replay-faster').textContent = 'Faster (' + state.rate + '×)';
    canvas.focus();
    if (state.wake)
      state.wake();
  });
  $('replay-restart').addEventListener('click', () => location.reload());
}
