// A game sent as a link (page_link.js makes it): the key script the
// machine records, packed (raw deflate, then base64url, after #replay=),
// unpacked again to be replayed.
import { fromBase64 } from './page_base64.js';

// A key script the page plays holds at most what the machine takes from a
// pipe (16 MiB).
export const SCRIPT_MAX = 16 << 20;

// Deflate makes at most about a thousand bytes of one: a link is inflated a
// small piece at a time, each once the last one's bytes are counted, so that
// one that inflates past the cap never takes more than a few MiB.
const PIECE = 1024;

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
