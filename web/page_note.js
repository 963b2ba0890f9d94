// The page's own line about what it did not do (a file it refused, a game
// it does not have), under the chooser.
export function say(text) {
  const note = document.getElementById('page-note');
  note.textContent = text;
  note.hidden = !text;
}

// A size as the page's lines give it.
export function sizeText(bytes) {
  return bytes < 10240 ? bytes + ' bytes' : Math.round(bytes / 1024) + ' KB';
}
