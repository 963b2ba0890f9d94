// A game you can send: the key script the machine records, packed into a
// link (raw deflate, then base64url, after #replay=) and unpacked again to
// be replayed.
import { toBase64, fromBase64 } from './page_base64.js';

// A key script the page plays holds at most what the machine takes from a
// pipe (16 MiB); a link is at most what a browser opens (2 MiB).
export const SCRIPT_MAX = 16 << 20;
export const ADDRESS_MAX = 2 << 20;
// Deflate makes at most about a thousand bytes of one: a link is inflated a
// small piece at a time, each once the last one's bytes are counted, so that
// one that inflates past the cap never takes more than a few MiB.
const PIECE = 1024;

function pack(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Response(stream).arrayBuffer().then((buffer) =>
    toBase64(new Uint8Array(buffer)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, ''));
}

// The key script a link holds (or the tile file: what, and the most it
// may hold); rejects a damaged link, and one that inflates past the most
// as soon as it does.
export function unpack(text, what = 'its key script', most = SCRIPT_MAX) {
  let packed;
  try {
    if (!/^[A-Za-z0-9_-]+$/.test(text))
      throw new Error('not base64url');
    packed = fromBase64(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch (e) {
    return Promise.reject(new Error('the link is damaged'));
  }
  const inflate = new DecompressionStream('deflate-raw');
  const writer = inflate.writable.getWriter(), reader = inflate.readable.getReader();
  const pieces = [];
  let length = 0, tooLong = false;
  const feed = (at) => (at >= packed.length ? writer.close() :
    writer.write(packed.subarray(at, at + PIECE)).then(() => feed(at + PIECE)));
  feed(0).catch(() => { /* said by the reader */ });
  function next() {
    return reader.read().then((step) => {
      if (step.done) {
        const whole = new Uint8Array(length);
        let at = 0;
        pieces.forEach((piece) => { whole.set(piece, at); at += piece.length; });
        return whole;
      }
      length += step.value.length;
      if (length > most) {
        tooLong = true;
        reader.cancel();
        throw new Error(most === SCRIPT_MAX ? what + ' is longer than the ' + (SCRIPT_MAX >> 20) + ' MiB a replay may be' :
                        what + ' is longer than the ' + most + ' bytes it may be');
      }
      pieces.push(step.value);
      return next();
    });
  }
  return next().catch((error) => {
    throw tooLong ? error : new Error('the link is damaged');
  });
}

// The link that replays script: the game, tile set and colours in the
// query, and the player's own tile file (or null) packed alike as tileset,
// so that it replays the same anywhere; the packed script after the hash.
export function link(game, settings, script, tileFile) {
  return Promise.all([pack(script), tileFile ? pack(tileFile) : null]).then(([packed, tiles]) => {
    const query = new URLSearchParams({ game });
    for (const name in settings)
      query.set(name, settings[name]);
    if (tiles)
      query.set('tileset', tiles);
    return location.origin + location.pathname + '?' + query.toString() + '#replay=' + packed;
  });
}

// The game a recording names in its first line ("# NAME, as played ...").
export function gameOf(script) {
  const first = new TextDecoder().decode(script.subarray(0, 80)).split('\n')[0];
  const match = /^# ([a-z]+),/.exec(first);
  return match ? match[1] : null;
}
