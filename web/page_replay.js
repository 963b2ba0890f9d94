// A game you can send: the key script the machine records, packed into a
// link (raw deflate, then base64url, after #replay=) and unpacked again to
// be replayed; saved as a .keys file, or read from one.
'use strict';
window.pageReplay = (function () {
  function toBase64Url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i)
      text += String.fromCharCode(bytes[i]);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    var raw = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i)
      bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function through(bytes, transform) {
    var stream = new Blob([bytes]).stream().pipeThrough(transform);
    return new Response(stream).arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
  }

  function pack(bytes) {
    return through(bytes, new CompressionStream('deflate-raw')).then(toBase64Url);
  }
  // Rejects a damaged link, and one that unpacks to more than a key script
  // from a stream may hold (16 MiB), read a piece at a time.
  var UNPACKED_MAX = 16 << 20;
  function unpack(text) {
    return Promise.resolve().then(function () {
      var stream = new Blob([fromBase64Url(text)]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      var reader = stream.getReader(), pieces = [], length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(length), at = 0;
            pieces.forEach(function (piece) { whole.set(piece, at); at += piece.length; });
            return whole;
          }
          length += step.value.length;
          if (length > UNPACKED_MAX) {
            reader.cancel();
            throw new Error('the key script is too long');
          }
          pieces.push(step.value);
          return next();
        });
      }
      return next();
    });
  }

  // The link that replays script: the game, tile set and colours in the
  // query, the packed script after the hash.
  function link(game, settings, script) {
    return pack(script).then(function (packed) {
      var query = new URLSearchParams({ game: game });
      for (var name in settings)
        query.set(name, settings[name]);
      return location.origin + location.pathname + '?' + query.toString() + '#replay=' + packed;
    });
  }

  // The packed script of this page's address, or null.
  function fromAddress() {
    var match = /^#replay=([A-Za-z0-9_-]+)$/.exec(location.hash);
    return match ? match[1] : null;
  }

  // The game a recording names in its first line ("# zunbo, as played ...").
  function gameOf(script) {
    var first = new TextDecoder().decode(script.subarray(0, 80)).split('\n')[0];
    var match = /^# ([a-z]+),/.exec(first);
    return match ? match[1] : null;
  }

  function download(name, bytes) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  return { link: link, unpack: unpack, fromAddress: fromAddress, gameOf: gameOf, download: download };
})();
