// The font ROM of the Node programs: the two files beside the program, the
// first read before its first glyph, the second only once a glyph of it is
// wanted, as the page has it (the web tests run the games with the first
// alone).
function fontRomRead(name, bytes, at) {
  var file = require('path').join(__dirname, name), got;
  try {
    got = require('fs').readFileSync(file);
  } catch (error) {
    err(thisProgram + ': cannot read the font ROM ' + file + ': ' + error.message);
    return 0;
  }
  if (got.length !== bytes) {
    err(thisProgram + ': ' + file + ' is not the font ROM of this program');
    return 0;
  }
  HEAPU8.set(got, at);
  return 1;
}

var fontRomRest = null;

Module['fontRomAttach'] = function (rom, firstBytes, restBytes, restIn) {
  fontRomRest = { bytes: restBytes, at: rom + firstBytes, flag: restIn };
  return fontRomRead('font-first.rom', firstBytes, rom);
};

Module['fontRomWaitRest'] = function () {
  if (!fontRomRead('font-rest.rom', fontRomRest.bytes, fontRomRest.at))
    return 0;
  HEAP32[fontRomRest.flag >> 2] = 1;
  return 1;
};
