// What the game writes on its standard output, shown under the picture:
// Shift-JIS, taken byte by byte and shown a line at a time.
const output = document.getElementById('output');

function show(text) {
  output.hidden = false;
  output.textContent += text + '\n';
}

// The module's stdout: a byte, or null at the end.
export function shiftJisLines() {
  const decoder = new TextDecoder('shift_jis');
  let line = [];
  return (byte) => {
    if (byte !== null && byte !== 10) {
      line.push(byte);
      return;
    }
    show(decoder.decode(new Uint8Array(line)));
    line = [];
  };
}
