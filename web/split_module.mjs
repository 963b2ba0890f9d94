// Splits a page module, linked with its functions' names, in two (binaryen's
// wasm-split): the functions the list names that the module has, those a
// game runs up to its first wait, in the part fetched before its first
// frame; the rest in its deferred part, which the page fetches after it
// (page_deferred.js). Both are written without names; PRIMARY.wasm.placeholders
// names the function of each placeholder, by its index.
//   node split_module.mjs MODULE.wasm LIST PRIMARY.wasm DEFERRED.wasm
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { listedName } from './first_wait_names.mjs';

const [module, list, primary, deferred] = process.argv.slice(2);
if (!deferred) {
  console.error('usage: node split_module.mjs MODULE.wasm LIST PRIMARY.wasm DEFERRED.wasm');
  process.exit(2);
}

// The module's function names as binaryen writes them, one "index:name" a line.
const names = new Set(execFileSync('wasm-opt', [module, '--print-function-map'],
                                      { encoding: 'utf8', maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'pipe'] })
  .split('\n').map((line) => line.replace(/^\d+:/, '')));
// A name of the list the module lacks is another game's (the list serves them all).
const listed = new Set(readFileSync(list, 'utf8').split('\n'));
const kept = [...names].filter((name) => name && listed.has(listedName(name)));
const folder = mkdtempSync(join(tmpdir(), 'split.'));
try {
  const keep = join(folder, 'keep');
  writeFileSync(keep, kept.join('\n') + '\n');
  // The new exports carry a prefix no JavaScript name has: the module's
  // JavaScript makes a global of each export.
  execFileSync('wasm-split', [module, '--enable-mutable-globals', '--export-prefix=%', `--keep-funcs=@${keep}`,
                              '--placeholdermap', '-o1', primary, '-o2', deferred], { stdio: ['ignore', 'inherit', 'inherit'] });
} finally {
  rmSync(folder, { recursive: true, force: true });
}
