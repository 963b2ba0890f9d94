// The font ROM of the page: two files beside the page, fetched once and
// kept by the browser for both games. The first (the ASCII glyphs, the lead
// rows, the double-byte glyphs the games' screens draw) is in before the
// program starts; the second (every other glyph) is fetched once
// the program has drawn its first frame, or at once when a glyph of it is
// wanted sooner.
var FONT_ROM_FIRST = 'font-first.rom', FONT_ROM_REST = 'font-rest.rom';
var fontRomFirst = null, fontRomRest = null, fontRomPlace = null;

function fontRomFetch(response, name) {
  var got = response || fetch(name);
  return Promise.resolve(got).then(function (answer) {
    if (!answer.ok)
      throw new Error(name + ': ' + answer.status + ' ' + answer.statusText);
    return answer.arrayBuffer();
  }).then(function (buffer) { return new Uint8Array(buffer); });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('font-rom');
  // The page may have asked for it already, beside the module.
  fontRomFetch(Module['webFontRom'], FONT_ROM_FIRST).then(function (bytes) {
    fontRomFirst = bytes;
    removeRunDependency('font-rom');
  }, function (error) { abort('the font ROM could not be loaded (' + error.message + ')'); });
});

Module['fontRomAttach'] = function (rom, firstBytes, restBytes, restIn) {
  if (!fontRomFirst || fontRomFirst.length !== firstBytes) {
    err(FONT_ROM_FIRST + ' is not the font ROM of this program');
    return 0;
  }
  HEAPU8.set(fontRomFirst, rom);
  fontRomFirst = null;
  fontRomPlace = { at: rom + firstBytes, bytes: restBytes, flag: restIn };
  setTimeout(Module['fontRomRest'], 0);  // the program runs on to its first frame first
  return 1;
};

Module['fontRomRest'] = function () {
  if (!fontRomRest)
    fontRomRest = fontRomFetch(null, FONT_ROM_REST).then(function (bytes) {
      if (bytes.length !== fontRomPlace.bytes)
        throw new Error(FONT_ROM_REST + ' is not the font ROM of this program');
      HEAPU8.set(bytes, fontRomPlace.at);
      HEAP32[fontRomPlace.flag >> 2] = 1;
      return 1;
    }).catch(function (error) { abort('the font ROM could not be loaded (' + error.message + ')'); });
  return fontRomRest;
};

// The program waits, the browser running on, until the second file is in (pageAwait: page_pre.js).
Module['fontRomWaitRest'] = function () {
  return pageAwait(Module['fontRomRest']);
};
