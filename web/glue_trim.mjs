// Cuts from a page module's JavaScript, as the linker wrote it, the loader
// paths that the page makes dead: the page instantiates the wasm itself
// (Module.instantiateWasm, page_game.js), so the glue's own fetch,
// streaming and array-buffer fallbacks, its script folder and XHR readers
// never run; nor the asyncify hooks for emscripten's main loop and fibers,
// which the page has not. Each piece is the linker's text exactly once, or
// the build stops: another emscripten needs this list looked at again.
// The squeeze after it (terser) drops what no longer has a caller.
//   node glue_trim.mjs MODULE_JS
import { readFileSync, writeFileSync } from 'node:fs';

const CUTS = [
  // The page's instantiateWasm, called as the page gives it; the glue's own loading after it unreached.
  ['if(Module["instantiateWasm"]){try{var exports=Module["instantiateWasm"](info,receiveInstance);' +
   'exports=Asyncify.instrumentWasmExports(exports);return exports}catch(e){err("Module.instantiateWasm ' +
   'callback failed with error: "+e);return false}}instantiateAsync();return{}',
   'return Asyncify.instrumentWasmExports(Module["instantiateWasm"](info,receiveInstance))'],
  ['var wasmBinaryFile;wasmBinaryFile="module.wasm";if(!isDataURI(wasmBinaryFile)){wasmBinaryFile=locateFile(wasmBinaryFile)}', ''],
  ['if(ENVIRONMENT_IS_WORKER){scriptDirectory=self.location.href}else if(typeof document!="undefined"&&' +
   'document.currentScript){scriptDirectory=document.currentScript.src}if(scriptDirectory.indexOf("blob:")!==0)' +
   '{scriptDirectory=scriptDirectory.substr(0,scriptDirectory.replace(/[?#].*/,"").lastIndexOf("/")+1)}' +
   'else{scriptDirectory=""}', ''],
  ['Module["preloadedImages"]={};Module["preloadedAudios"]={};', ''],
  ['if(typeof Browser!="undefined"&&Browser.mainLoop.func){Browser.mainLoop.resume()}', ''],
  ['if(typeof Browser!="undefined"&&Browser.mainLoop.func){Browser.mainLoop.pause()}', ''],
  ['if(typeof Fibers!="undefined"){Fibers.trampoline()}', ''],
  [',handleAsync:function(startAsync){return Asyncify.handleSleep(wakeUp=>{startAsync().then(wakeUp)})}', ''],
  [',whenDone:function(){return new Promise((resolve,reject)=>{Asyncify.asyncPromiseHandlers={resolve:resolve,reject:reject}})}', ''],
];

const [file] = process.argv.slice(2);
let text = readFileSync(file, 'utf8');
for (const [piece, put] of CUTS) {
  const at = text.indexOf(piece);
  if (at < 0 || text.indexOf(piece, at + 1) >= 0) {
    console.error(`glue_trim.mjs: ${file} does not hold this once: ${piece.slice(0, 60)}...`);
    process.exit(1);
  }
  text = text.slice(0, at) + put + text.slice(at + piece.length);
}
writeFileSync(file, text);
