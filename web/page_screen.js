// The game's screen: a 640 x 240 canvas at the largest whole scale that
// fits the stage (the page lays the rest out round it), or below 1 on a
// small screen, the whole picture shown.
import { state } from './page_state.js';

const WIDTH = 640, HEIGHT = 240;
const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
let context = null, image = null;

function fit() {
  const across = stage.clientWidth, down = stage.clientHeight;
  let scale = Math.min(across / WIDTH, down / HEIGHT);
  scale = scale >= 1 ? Math.floor(scale) : scale;
  const width = Math.floor(WIDTH * scale), height = Math.floor(HEIGHT * scale);
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  canvas.style.left = Math.floor((across - width) / 2) + 'px';
  canvas.style.top = Math.floor((down - height) / 2) + 'px';
  canvas.style.visibility = 'visible';
}

export function showScreen() {
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.ResizeObserver)
    new ResizeObserver(fit).observe(stage);
  fit();
  context = canvas.getContext('2d', { alpha: false });
  image = context.createImageData(WIDTH, HEIGHT);
}

// The frontend's picture, RGBA, into the canvas.
export function putPicture(bytes) {
  image.data.set(bytes);
  context.putImageData(image, 0, 0);
  state.frames += 1;
  state.lastFrameAt = performance.now();
  if (state.frames === 1)
    state.firstFrameAt = state.lastFrameAt;
}

export { canvas };
