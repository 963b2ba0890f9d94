// The Node programs: the machine's MG_ settings come from the environment,
// and messages name the program as the native one does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env)
    if (name.indexOf('MG_') === 0)
      ENV[name] = process.env[name];
});
Module['thisProgram'] = process.argv[1];

// Node's file system is opened without O_NONBLOCK, which emscripten drops,
// so opening a FIFO with no writer would hang the program where the native
// one goes on and refuses the file: the flag (04000 in the wasm C library)
// is handed on.
var WASM_O_NONBLOCK = 0x800;
Module['preRun'].push(function () {
  var flagsForNode = NODEFS.flagsForNode;
  NODEFS.flagsForNode = function (flags) {
    var result = flagsForNode(flags);
    return flags & WASM_O_NONBLOCK ? result | require('fs').constants.O_NONBLOCK : result;
  };
});
