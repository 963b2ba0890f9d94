// A game you can send: the key script the machine records, packed into a
// link (raw deflate, then base64url, after #replay=) and unpacked again to
// be replayed; saved as a .keys file, or read from one.
'use strict';
window.pageReplay = (function () {
  // A key script the page plays holds at most what the machine takes from
  // a pipe (16 MiB); a link is at most what a browser opens (2 MiB).
  var SCRIPT_MAX = 16 << 20, ADDRESS_MAX = 2 << 20;
  // Deflate makes at most about a thousand bytes of one: a link is inflated
  // a small piece at a time, each once the last one's bytes are counted, so
  // that one that inflates past the cap never takes more than a few MiB.
  var PIECE = 1024;

  // Bytes as base64 and back (the tile file kept for the tab, the links).
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i)
      bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function toBase64Url(bytes) {
    return toBase64(bytes).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function pack(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function (buffer) { return toBase64Url(new Uint8Array(buffer)); });
  }
  // The key script a link holds; rejects a damaged link, and one that
  // inflates past SCRIPT_MAX as soon as it does.
  function unpack(text) {
    var packed;
    try {
      if (!/^[A-Za-z0-9_-]+$/.test(text))
        throw new Error('not base64url');
      packed = fromBase64(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (e) {
      return Promise.reject(new Error('the link is damaged'));
    }
    var inflate = new DecompressionStream('deflate-raw');
    var writer = inflate.writable.getWriter(), reader = inflate.readable.getReader();
    var pieces = [], length = 0, tooLong = false;
    function feed(at) {
      if (at >= packed.length)
        return writer.close();
      return writer.write(packed.subarray(at, at + PIECE)).then(function () { return feed(at + PIECE); });
    }
    feed(0).catch(function () { /* said by the reader */ });
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var whole = new Uint8Array(length), at = 0;
          pieces.forEach(function (piece) { whole.set(piece, at); at += piece.length; });
          return whole;
        }
        length += step.value.length;
        if (length > SCRIPT_MAX) {
          tooLong = true;
          reader.cancel();
          throw new Error('its key script is longer than the ' + (SCRIPT_MAX >> 20) + ' MiB a replay may be');
        }
        pieces.push(step.value);
        return next();
      });
    }
    return next().catch(function (error) {
      throw tooLong ? error : new Error('the link is damaged');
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

  // The packed script of this page's address, or null when it is no replay's.
  function fromAddress() {
    return location.hash.indexOf('#replay=') === 0 ? location.hash.slice('#replay='.length) : null;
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

  return { link: link, unpack: unpack, fromAddress: fromAddress, gameOf: gameOf, download: download,
           toBase64: toBase64, fromBase64: fromBase64, SCRIPT_MAX: SCRIPT_MAX, ADDRESS_MAX: ADDRESS_MAX };
})();
