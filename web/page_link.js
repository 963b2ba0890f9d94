// A game you can send: the key script the machine records, packed into a
// link (raw deflate, then base64url, after #replay=), which page_replay.js
// unpacks to replay it.
import { toBase64 } from './page_base64.js';

// A link is at most what a browser opens (2 MiB).
export const ADDRESS_MAX = 2 << 20;

function pack(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Response(stream).arrayBuffer().then((buffer) =>
    toBase64(new Uint8Array(buffer)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, ''));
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
