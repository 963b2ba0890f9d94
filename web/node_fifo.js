// The one patch of emscripten's internals, for the Node programs alone: Node's
// file system is opened without O_NONBLOCK, which emscripten drops, so
// opening a FIFO with no writer would hang the program where the native one
// goes on and refuses the file: the flag (04000 in the wasm C library) is
// handed on. No option does it. An emscripten without NODEFS.flagsForNode
// stops every Node program here, so the Node end-to-end tests (web.node.*)
// fail on the version that breaks the patch.
var WASM_O_NONBLOCK = 0x800;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var flagsForNode = NODEFS.flagsForNode;
  if (typeof flagsForNode !== 'function')
    abort('this emscripten has no NODEFS.flagsForNode, which web/node_fifo.js hands O_NONBLOCK on through');
  NODEFS.flagsForNode = function (flags) {
    var result = flagsForNode(flags);
    return flags & WASM_O_NONBLOCK ? result | require('fs').constants.O_NONBLOCK : result;
  };
});
