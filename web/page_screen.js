// The game's screen: a 640 x 240 canvas, the part of it the view shows
// (page_view.js: the whole, or the play area) at the largest whole scale
// that fits the stage (the page lays the rest out round it), or below 1 on
// a small screen.
import { state } from './page_state.js';
import { partKnown, shownPart, watchView } from './page_view.js';

const canvas = document.getElementById('screen');
const WIDTH = canvas.width, HEIGHT = canvas.height;   // the canvas's size is the game's screen
const stage = document.getElementById('stage');
let context = null, image = null;

function fit() {
  const across = stage.clientWidth, down = stage.clientHeight;
  const part = shownPart();
  let scale = Math.min(across / part.width, down / part.height);
  scale = scale >= 1 ? Math.floor(scale) : scale;
  canvas.style.width = Math.floor(WIDTH * scale) + 'px';
  canvas.style.height = Math.floor(HEIGHT * scale) + 'px';
  canvas.style.left = Math.floor((across - part.width * scale) / 2 - part.x * scale) + 'px';
  canvas.style.top = Math.floor((down - part.height * scale) / 2 - part.y * scale) + 'px';
  canvas.style.visibility = partKnown() ? 'visible' : 'hidden';
}

export function showScreen() {
  watchView(fit, () => canvas.focus());
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.ResizeObserver)
    new ResizeObserver(fit).observe(stage);   // which fits it at the first layout, and at each change
  else
    fit();
  context = canvas.getContext('2d', { alpha: false });
  image = context.createImageData(WIDTH, HEIGHT);
}

// The rows of the frontend's picture that changed, RGBA, into the canvas:
// only they are put, so a falling piece costs the browser a band, not the
// whole picture.
export function putPicture(bytes, top, rows) {
  image.data.set(bytes, top * WIDTH * 4);
  context.putImageData(image, 0, 0, 0, top, WIDTH, rows);
  state.frames += 1;
  state.lastFrameAt = performance.now();
  if (state.frames === 1)
    state.firstFrameAt = state.lastFrameAt;
}

export { canvas };
