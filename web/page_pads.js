// Game pads through the Gamepad API, their buttons sending what the
// game's face says (page_input.js keeps it), or the player's own.
import { store, stored } from './page_storage.js';
import { ownPad } from './page_own_keys.js';
import { padKey, press, release } from './page_input.js';

// The browser reads its pads all the time while a page listens for them
// (a few per cent of a core): until a pad has been seen here, the page
// listens a quarter of a second in eight, which finds a pad whose buttons are
// pressed.
var PAD_LOOK_MS = 250, PAD_REST_MS = 7750;
var padDown = {}, polling = false, listening = false, burst = null;
var padSeen = stored('browser', 'pad') === '1';
function sawPad() {
  if (padSeen)
    return;
  padSeen = true;
  clearTimeout(burst);
  store('browser', 'pad', '1');
}
function pollPads() {
  var pads = navigator.getGamepads ? navigator.getGamepads() : [];
  var any = false;
  for (var p = 0; p < pads.length; ++p) {
    var pad = pads[p];
    if (!pad)
      continue;
    any = true;
    sawPad();
    for (var index = 0; index < pad.buttons.length; ++index) {
      var name = ownPad(String(index)) || padKey(index);
      if (!name)
        continue;
      var button = pad.buttons[index];
      var down = !!(button && button.pressed);
      var source = 'pad' + pad.index + ':' + index;
      if (down && !padDown[source]) {
        padDown[source] = true;
        press(source, name);
      } else if (!down && padDown[source]) {
        delete padDown[source];
        release(source);
      }
    }
  }
  polling = any;
  if (any)
    requestAnimationFrame(pollPads);
}
function watchPads() {
  if (!polling && navigator.getGamepads) {
    polling = true;
    requestAnimationFrame(pollPads);
  }
}
function listen(on) {
  if (on && !listening)
    window.addEventListener('gamepadconnected', watchPads);
  else if (!on && listening)
    window.removeEventListener('gamepadconnected', watchPads);
  listening = on;
}
function look() {
  listen(true);
  watchPads();
  if (!padSeen)
    burst = setTimeout(rest, PAD_LOOK_MS);
}
function rest() {
  listen(false);
  burst = setTimeout(look, PAD_REST_MS);
}
// Only a running game's page listens for pads.
export function listenForPads(on) {
  clearTimeout(burst);
  if (on)
    look();
  else
    listen(false);
}
