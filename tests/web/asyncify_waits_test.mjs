// The page modules' list of the functions a wait can be under, found in a
// small module of the shape the games' have: waits reached by calls, by
// calls through pointers of a waiting function's type, and not through the
// pointers that never wait or cannot reach the waiting function.
//   node asyncify_waits_test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const WAITS = join(dirname(fileURLToPath(import.meta.url)), '../../web/asyncify_waits.mjs');

// wait_until and pump stand for the frontend's, called through the table;
// notice shares pump's type but never waits; fflush's pointers are declared
// never to wait, and at_exit's trampoline is called only by the exit.
const MODULE = `(module
  (type $v (func))
  (type $vj (func (param i64)))
  (type $vi (func (param i32)))
  (import "env" "page_sleep" (func $page_sleep (param f64) (result i32)))
  (import "env" "page_face" (func $page_face (param i32)))
  (table 8 8 funcref)
  (elem (i32.const 1) $wait_until $pump $notice $trampoline $at_end)
  (func $wait_until (param i64) (drop (call $page_sleep (f64.const 1))))
  (func $pump (drop (call $page_sleep (f64.const 0))))
  (func $notice (call $page_face (i32.const 0)))
  (func $pace (call_indirect (type $vj) (i64.const 5) (i32.const 1)))
  (func $peek (call $pace))
  (func $game_main (param i32) (result i32) (call $peek) (i32.const 0))
  (func $main (drop (call $game_main (i32.const 0))))
  (func $report (param i32) (call_indirect (type $v) (local.get 0)))
  (func $fflush (param i32) (call_indirect (type $v) (local.get 0)))
  (func $face (param i32) (call $page_face (local.get 0)))
  (func $at_end (call_indirect (type $v) (i32.const 2)))
  (func $trampoline (param i32) (call_indirect (type $v) (local.get 0)))
  (func $funcs_on_exit (call_indirect (type $vi) (i32.const 0) (i32.const 4)))
  (func $draw (param i32) (call_indirect (type $vi) (i32.const 0) (local.get 0)))
  (export "main" (func $main))
  (export "report" (func $report))
  (export "fflush" (func $fflush))
  (export "face" (func $face))
  (export "funcs_on_exit" (func $funcs_on_exit))
  (export "draw" (func $draw)))
`;
const POINTERS = { never_wait: ['ffl*'], called_only_by: { trampoline: ['funcs_on_exit'] } };

test('the functions a wait can be under, and only those, are listed', () => {
  const dir = mkdtempSync(join(tmpdir(), 'asyncify_waits.'));
  try {
    writeFileSync(join(dir, 'module.wat'), MODULE);
    writeFileSync(join(dir, 'pointers.json'), JSON.stringify(POINTERS));
    execFileSync('wasm-as', [join(dir, 'module.wat'), '-g', '-o', join(dir, 'module.wasm')]);
    execFileSync('wasm-dis', [join(dir, 'module.wasm'), '-o', join(dir, 'shown.wat')]);
    execFileSync(process.execPath, [WAITS, join(dir, 'shown.wat'), 'page_sleep,font_rom_wait_rest',
                                    join(dir, 'pointers.json'), join(dir, 'only.json')]);
    const listed = JSON.parse(readFileSync(join(dir, 'only.json'), 'utf8'));
    assert.deepEqual(listed, ['at_end', 'funcs_on_exit', 'game_main', 'main', 'pace', 'peek', 'pump', 'report',
                              'trampoline', 'wait_until']);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
