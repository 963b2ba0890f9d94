// The functions of a page module that a wait can be under, for asyncify to
// instrument those alone (-sASYNCIFY_ONLY). Read from the module as it is
// linked up to asyncify (which goes over main alone there), with its
// functions' names, in wasm-dis's text: a function can wait when it calls a
// waiting import or such a function, or calls
// through a pointer of the type of a function in the table that can wait
// (a call through a pointer reaches only functions of its type). POINTERS
// says what the types cannot: the functions that call through pointers only
// what never waits (never_wait: names, * any text), and the table's functions
// that only the named functions call through a pointer (called_only_by).
//   node asyncify_waits.mjs MODULE.wat WAITS POINTERS.json OUT.json
// WAITS: the waiting imports, comma-separated.
import { readFileSync, writeFileSync } from 'node:fs';

const [watFile, waitList, pointersFile, outFile] = process.argv.slice(2);

// wasm-dis writes a name's other bytes as \hh.
function plainName(name) {
  return name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
}

// A function's type as its parameters and results, however it is written.
function signature(text) {
  const params = [...text.matchAll(/\(param (?:\$\S+ )?([^)]*)\)/g)].map((m) => m[1]);
  const results = [...text.matchAll(/\(result ([^)]*)\)/g)].map((m) => m[1]);
  return params.join(' ') + '->' + results.join(' ');
}

function wildcard(pattern) {
  const quoted = pattern.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*');
  return new RegExp('^' + quoted + '$');
}

// Each function's type, direct callees and types called through pointers; the imports; the table.
function readModule(text) {
  const types = new Map();
  const funcs = new Map();
  const imports = new Set();
  let table = [];
  let current = null;
  for (const line of text.split('\n')) {
    let m;
    if ((m = /^ \(type \$(\S+) \(func(.*)\)\)$/.exec(line))) {
      types.set(m[1], signature(m[2]));
    } else if ((m = /^ \(import "[^"]*" "[^"]*" \(func \$([^\s)]+)(.*)$/.exec(line))) {
      imports.add(m[1]);
      funcs.set(m[1], { type: signature(m[2]), calls: new Set(), pointerTypes: new Set() });
      current = null;
    } else if ((m = /^ \(func \$([^\s)]+)(.*)$/.exec(line))) {
      current = { type: signature(m[2]), calls: new Set(), pointerTypes: new Set() };
      funcs.set(m[1], current);
    } else if (line.startsWith(' (elem ')) {
      table = table.concat([...line.slice(line.indexOf(')') + 1).matchAll(/\$([^\s)]+)/g)].map((m) => m[1]));
    } else if (/^ \(\S/.test(line)) {
      current = null;
    } else if (current) {
      for (const call of line.matchAll(/\(call \$([^\s)]+)/g))
        current.calls.add(call[1]);
      for (const call of line.matchAll(/\(call_indirect (?:\$\S+ )?\(type \$([^\s)]+)\)/g))
        current.pointerTypes.add(types.get(call[1]));
    }
  }
  return { funcs, imports, table };
}

const module = readModule(readFileSync(watFile, 'utf8'));
const pointers = JSON.parse(readFileSync(pointersFile, 'utf8'));
const neverWait = pointers.never_wait.map(wildcard);
const pointersNeverWait = (name) => neverWait.some((pattern) => pattern.test(plainName(name)));
// Whether caller's calls through a pointer of target's type may reach target.
const mayReach = (caller, target) => !Object.hasOwn(pointers.called_only_by, plainName(target)) ||
  pointers.called_only_by[plainName(target)].includes(plainName(caller));
const waits = new Set(waitList.split(',').filter((name) => module.imports.has(name)));
for (let grown = true; grown; ) {
  grown = false;
  const waitingTargets = module.table.filter((name) => waits.has(name));
  for (const [name, func] of module.funcs) {
    if (waits.has(name) || module.imports.has(name))
      continue;
    const byCall = [...func.calls].some((callee) => waits.has(callee));
    const byPointer = !pointersNeverWait(name) && waitingTargets.some(
      (target) => func.pointerTypes.has(module.funcs.get(target).type) && mayReach(name, target));
    if (byCall || byPointer) {
      waits.add(name);
      grown = true;
    }
  }
}
const instrumented = [...waits].filter((name) => !module.imports.has(name)).map(plainName).sort();
writeFileSync(outFile, JSON.stringify(instrumented, null, 1) + '\n');
