// Held keys: the keyboard's (its own repeat is not used), touch keys made
// from the game's face, and game pads (page_pads.js, in the page's second
// part), their buttons sending what the face says. Each press goes to the
// game, and the machine repeats the last one itself while keyHeld() says it
// is down.
import { takeGameKeys, yoursFor } from './page_own_keys.js';

// The standard mapping's buttons by the names the face gives them; Back shows the help.
var PAD_BUTTONS = { up: 12, down: 13, left: 14, right: 15, a: 0, b: 1, x: 2, y: 3, start: 9 };
var PAD_KEYS = { 8: 'help' };
var ARROWS = { up: '↑', down: '↓', left: '←', right: '→' };
var CROSS_PLACES = { up: 2, left: 4, right: 6, down: 8 };   // cells of a 3 × 3 grid
var send = null, heldSource = null;

export function attach(sendKey) {
  send = sendKey;
}

export function press(source, name) {
  send(name);
  heldSource = source;
}
export function release(source) {
  if (heldSource === source)
    heldSource = null;
}
export function stop() {
  heldSource = null;
}
export const keyHeld = () => heldSource !== null;

// The face's lines: "key", its key-script names, its shown name, its
// meaning; "pad", a button, the key it sends.
function faceKeys(text) {
  var keys = [];
  text.split('\n').forEach(function (line) {
    var parts = line.split('\t');
    if (parts[0] === 'key' && parts.length === 4)
      keys.push({ names: parts[1].split(' '), shown: parts[2], meaning: parts[3] });
    else if (parts[0] === 'pad' && parts.length === 3 && parts[1] in PAD_BUTTONS)
      PAD_KEYS[PAD_BUTTONS[parts[1]]] = parts[2];
  });
  return keys;
}

// A touch key of the game, with the player's own key for it beside its name.
export function touchKey(name, label, title) {
  var button = document.createElement('button');
  var yours = yoursFor(name);
  if (yours) {
    label += ' (' + yours + ')';
    title += ' (yours: ' + yours + ')';
  }
  button.type = 'button';
  button.tabIndex = -1;
  button.textContent = label;
  button.title = title;
  button.setAttribute('aria-label', title);
  button.dataset.key = name;
  var source = 'touch:' + name;
  button.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    try {
      button.setPointerCapture(event.pointerId);   // the key stays held if the thumb slides off
    } catch (e) { /* a pointer the browser no longer knows */ }
    button.classList.add('held');
    press(source, name);
  });
  function up() {
    button.classList.remove('held');
    release(source);
  }
  button.addEventListener('pointerup', up);
  button.addEventListener('pointercancel', up);
  button.addEventListener('lostpointercapture', up);
  button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  return button;
}

// The arrows in a cross on the left; every other key of play, Esc and the
// help sheet on the right.
var gameKeysTaken = false;
export function showTouchKeys(faceText, left, right) {
  if (!gameKeysTaken) {
    gameKeysTaken = true;
    var names = [];
    faceKeys(faceText).forEach(function (key) { names = names.concat(key.names); });
    takeGameKeys(names, function () { showTouchKeys(faceText, left, right); });
  }
  left.textContent = '';
  right.textContent = '';
  var cross = [];
  faceKeys(faceText).forEach(function (key) {
    var title = key.shown + ': ' + key.meaning;
    key.names.forEach(function (name) {
      if (ARROWS[name] && !cross[CROSS_PLACES[name]])
        cross[CROSS_PLACES[name]] = touchKey(name, ARROWS[name], title);
    });
    if (!ARROWS[key.names[0]])
      right.appendChild(touchKey(key.names[0], key.shown.split(',')[0], title));
  });
  right.appendChild(touchKey('help', 'F1', 'F1: the keys and the prompts'));
  for (var cell = 1; cell <= 9; ++cell)
    left.appendChild(cross[cell] || document.createElement('span'));
}

// The key a pad's button sends, by the face, or undefined.
export const padKey = (index) => PAD_KEYS[index];

// Whether the page listens for pads, kept until the pads' part is in.
var padsWanted = false, pads = null;
export function listenForPads(on) {
  padsWanted = on;
  if (pads)
    pads(on);
}
export function takePads(listen) {
  pads = listen;
  listen(padsWanted);
}
