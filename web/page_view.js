// Which part of the game's screen the stage shows: on a touch screen held
// upright, the game's play area (its face names it), which the stage then
// shows at the largest scale that fits; the whole screen is a tap away on
// the Whole screen button. Elsewhere the whole screen.
const canvas = document.getElementById('screen');   // its size is the game's screen
const WHOLE = { x: 0, y: 0, width: canvas.width, height: canvas.height };
const upright = window.matchMedia('(any-pointer: coarse) and (orientation: portrait)');
const button = document.getElementById('whole-screen');
let area = null, faceKnown = false, whole = false, refit = () => {};

// The face's line "area", x, y, width, height.
export function setPlayArea(faceText) {
  faceKnown = true;
  faceText.split('\n').forEach((line) => {
    const parts = line.split('\t');
    if (parts[0] === 'area' && parts.length === 5) {
      const [x, y, width, height] = parts.slice(1).map(Number);
      if (width > 0 && height > 0)
        area = { x, y, width, height };
    }
  });
  refit();
}

export function shownPart() {
  return upright.matches && area && !whole ? area : WHOLE;
}

// Until the face has come, a touch screen held upright does not know what to show.
export function partKnown() {
  return !upright.matches || faceKnown;
}

// fit: lays the picture out again; focus: gives the keys back to the game.
export function watchView(fit, focus) {
  refit = fit;
  upright.addEventListener('change', fit);
  button.addEventListener('click', () => {
    whole = !whole;
    button.setAttribute('aria-pressed', String(whole));
    fit();
    focus();
  });
}
