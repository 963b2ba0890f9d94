// A finger on the picture, given to the game in screen pixels as the
// machine names touches ("tap X Y", "swipe X Y DX DY"): the game's face
// turns it into the game's keys, so the recording holds only keys. A mouse
// is left to the keyboard.
import { state } from './page_state.js';
import { canvas } from './page_screen.js';
import { sendKey } from './page_keys.js';

const WIDTH = canvas.width, HEIGHT = canvas.height;   // the game's screen, as the canvas is
const TAP_MOST_PX = 12;   // css px: a finger that moved less than this tapped
let down = null;

function screenPoint(event) {
  const box = canvas.getBoundingClientRect();
  return { x: (event.clientX - box.left) * WIDTH / box.width, y: (event.clientY - box.top) * HEIGHT / box.height };
}

const within = (value, low, high) => Math.max(low, Math.min(high, value));

function touchName(start, event) {
  const x = within(Math.floor(start.at.x), 0, WIDTH - 1), y = within(Math.floor(start.at.y), 0, HEIGHT - 1);
  if (Math.hypot(event.clientX - start.clientX, event.clientY - start.clientY) < TAP_MOST_PX)
    return `tap ${x} ${y}`;
  const end = screenPoint(event);
  const dx = within(Math.round(end.x - start.at.x), -WIDTH, WIDTH);
  const dy = within(Math.round(end.y - start.at.y), -HEIGHT, HEIGHT);
  return `swipe ${x} ${y} ${dx} ${dy}`;
}

export function takeTouches() {
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || !event.isPrimary)
      return;
    event.preventDefault();
    canvas.focus();
    down = { id: event.pointerId, clientX: event.clientX, clientY: event.clientY, at: screenPoint(event) };
  });
  canvas.addEventListener('pointerup', (event) => {
    if (!down || event.pointerId !== down.id)
      return;
    const start = down;
    down = null;
    if (!state.offer)   // the offer of a game left unfinished takes a tap as its own (page_keys.js)
      sendKey(touchName(start, event));
  });
  canvas.addEventListener('pointercancel', () => { down = null; });
}
