// The font ROM of the Node programs: the two files beside the program, read
// whole before its first glyph.
Module['fontRomAttach'] = function (rom, firstBytes, restBytes, restIn) {
  var fs = require('fs'), path = require('path');
  var parts = [['font-first.rom', firstBytes, rom], ['font-rest.rom', restBytes, rom + firstBytes]];
  for (var i = 0; i < parts.length; ++i) {
    var name = path.join(__dirname, parts[i][0]), bytes;
    try {
      bytes = fs.readFileSync(name);
    } catch (error) {
      err(thisProgram + ': cannot read the font ROM ' + name + ': ' + error.message);
      return 0;
    }
    if (bytes.length !== parts[i][1]) {
      err(thisProgram + ': ' + name + ' is not the font ROM of this program');
      return 0;
    }
    HEAPU8.set(bytes, parts[i][2]);
  }
  HEAP32[restIn >> 2] = 1;
  return 1;
};
