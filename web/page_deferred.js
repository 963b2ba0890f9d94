// The part of the game's module a plain first start does not need before
// its first wait (GAME.deferred.wasm, split off by web/split_module.mjs):
// fetched once the first frame is up, and in before the program goes on
// from its first wait (page_pre.js); a start with more to read (a replayed
// script, a tile file, records) or with the site at hand (the offline
// worker's) has it in before the program starts (page_game.js). Each
// function of it has a placeholder in the module's table; instantiating the
// part puts the function there. A placeholder
// called sooner (a start the list of first functions missed) loads the part
// at once, synchronously, and goes on: the game is the same either way (a
// synchronous request is not the worker's: offline, only the start before
// the program has the part).
import { state } from './page_state.js';

let file = null, exports = null, asked = null, compiled = null, ready = null;
let attached = null;
const exportsIn = new Promise((resolve) => { attached = resolve; });

// The part's bytes at once, from the browser's cache or the network.
function bytesNow() {
  const request = new XMLHttpRequest();
  request.open('GET', file, false);
  request.overrideMimeType('text/plain; charset=x-user-defined');
  request.send();
  if (request.status !== 200)
    throw new Error(file + ': ' + request.status);
  const text = request.responseText, bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i)
    bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

// Fills the table's placeholders with the part's functions, once.
function instantiate(module, how) {
  if (!ready) {
    new WebAssembly.Instance(module, { primary: exports });
    ready = Promise.resolve();
    state.deferred = how;
  }
}

// The game whose part it is.
export function partOf(game) {
  file = game + '.deferred.wasm';
}

// The placeholders the module imports, one a table slot, by its index;
// failed(error) when the part cannot be had (it is thrown on, the program
// cannot go on).
export function placeholders(failed) {
  return new Proxy({}, {
    get: (target, index) => (...args) => {
      try {
        instantiate(compiled || new WebAssembly.Module(bytesNow()), 'needed before the first wait: ' + index);
      } catch (error) {
        failed(error);
        throw error;
      }
      return exports.__indirect_function_table.get(Number(index))(...args);
    },
  });
}

// The module's own exports (not the glue's wrappers of them), which the part imports.
export function attach(instance) {
  exports = instance.exports;
  attached();
}

// Resolves once the part is in (said as how it came): the first call
// fetches it, and it is instantiated once the module is.
export function deferred(how) {
  if (ready)
    return ready;
  if (!asked) {
    const code = fetch(file);
    asked = Promise.all([WebAssembly.compileStreaming ? WebAssembly.compileStreaming(code) :
      code.then((answer) => answer.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)), exportsIn])
      .then(([module]) => {
        compiled = module;
        instantiate(module, how);
      });
  }
  return ready || asked;
}
