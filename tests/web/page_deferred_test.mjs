// The game's module in two parts: every plain start the page knows runs up
// to its first wait in the part fetched before the first frame, and fetches
// the deferred part only after it (one with more to read has it before it
// starts) (else web/first_wait_functions.txt is out of
// date: scripts/first-wait-functions.mjs remakes it); and a module split
// with its start's functions left out plays the same, its deferred part
// loaded at once when they are called.
//   node page_deferred_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { openBrowser, runNative, sameScreen, screenChanges, screenMemory, settle, waitForFrame } from './page_driver.mjs';
import { STARTS, runStart } from './page_starts.mjs';
import { serve } from '../../web/serve.mjs';

const [siteDir, nativeDir] = process.argv.slice(2).map((dir) => resolve(dir));
const session = await openBrowser(siteDir);
const scratch = mkdtempSync(join(tmpdir(), 'webdeferred.'));
after(async () => {
  await session.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The function whose placeholder loaded the deferred part, as the split named it.
function calledSooner(start, deferred) {
  const game = start.name.split(/[ ,]/)[0], index = /: (\d+)$/.exec(deferred);
  try {
    const map = readFileSync(join(dirname(siteDir), 'obj', 'web', 'modules_test', game, 'primary.wasm.placeholders'), 'utf8');
    return new RegExp(`^${index[1]}:(.*)$`, 'm').exec(map)[1];
  } catch (e) {
    return 'a function';
  }
}

for (const start of STARTS)
  test(`${start.name}: ${start.whole ? 'the whole module is in before it starts' :
                          'the first part runs to the first wait, the deferred part comes after the first frame'}`, async () => {
    const { context, page } = await runStart(session.browser, session.url, start);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.waitForFunction(() => window.gamePage && (window.gamePage.deferred || window.gamePage.ended), null,
                               { timeout: 15000 });
    const { deferred, firstFrameAt, fetched } = await page.evaluate(() => ({
      ...window.gamePage,
      fetched: performance.getEntriesByType('resource').filter((entry) => /\.deferred\.wasm$/.test(entry.name))
        .map((entry) => entry.startTime),
    }));
    if (start.whole) {
      assert.equal(deferred, 'before the start');
    } else if (deferred !== null) {   // a start that ends before it waits may need none
      assert.equal(deferred, 'after the first frame',
                   `${calledSooner(start, deferred)} was called before the first wait: web/first_wait_functions.txt ` +
                   'is out of date, remake it with scripts/first-wait-functions.mjs');
      assert.equal(fetched.length, 1);
      assert.ok(firstFrameAt > 0 && fetched[0] >= firstFrameAt, `fetched at ${fetched[0]} ms, the first frame at ${firstFrameAt}`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

// The tests' module of the game split with only main in its first part.
function splitAtMain(game) {
  const named = join(dirname(siteDir), 'obj', 'web', 'modules_test', game, 'module.wasm');
  const list = join(scratch, 'main-only');
  writeFileSync(list, 'main\n');
  const parts = { primary: join(scratch, `${game}.wasm`), deferred: join(scratch, `${game}.deferred.wasm`) };
  execFileSync('node', [new URL('../../web/split_module.mjs', import.meta.url).pathname, named, list,
                        parts.primary, parts.deferred]);
  return parts;
}

// The page of a game served with its module split so, from a fresh context.
async function openSplitAtMain(game, clock) {
  const parts = splitAtMain(game);
  const context = await session.browser.newContext({ serviceWorkers: 'block' });
  for (const part of ['', '.deferred'])
    await context.route(`**/${game}${part}.wasm`, (route) =>
      route.fulfill({ body: readFileSync(part ? parts.deferred : parts.primary), contentType: 'application/wasm' }));
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(`${session.url}?game=${game}&time=${clock}`);
  await waitForFrame(page);
  assert.match(await page.evaluate(() => window.gamePage.deferred), /^needed before the first wait/);
  return { context, page };
}

// Q in the Esc menu.
async function quit(page) {
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.gamePage.status), 0);
  assert.deepEqual(page.errors, []);
}

test('pokuro split with its start left out of the first part plays the same and quits', async () => {
  const { context, page } = await openSplitAtMain('pokuro', 4711);
  for (const key of ['ArrowRight', 'ArrowDown', 'Space'])
    await page.keyboard.press(key);
  await settle(page);
  sameScreen(await screenMemory(page), runNative(nativeDir, scratch, 'pokuro', 'right\ndown\nspace\n', { clock: 4711 }).screen,
             'after right, down, space');
  await page.keyboard.press('Escape');
  await quit(page);
  await context.close();
});

test('zunbo split with its start left out of the first part plays on, waits under Esc, and quits', async () => {
  const { context, page } = await openSplitAtMain('zunbo', 77);
  assert.ok(await screenChanges(page, 3000), 'no piece fell');
  await page.keyboard.press('Escape');
  await settle(page);
  assert.ok(!(await screenChanges(page, 600)), 'the game went on under the Esc menu');
  await quit(page);
  await context.close();
});

// A sync request is not the offline worker's: offline, a page the worker
// serves has the part before the program starts, the list however stale.
test('offline, a game split with its start left out of the first part starts from the worker\'s cache', async () => {
  const copy = join(mkdtempSync(join(scratch, 'site.')), 'site');
  cpSync(siteDir, copy, { recursive: true });
  const parts = splitAtMain('pokuro');
  cpSync(parts.primary, join(copy, 'pokuro.wasm'));
  cpSync(parts.deferred, join(copy, 'pokuro.deferred.wasm'));
  const made = spawnSync('cmake', ['-DSITE=' + copy, '-DTEMPLATE=' + new URL('../../web/sw.js.in', import.meta.url).pathname,
                                   '-P', new URL('../../web/site_worker.cmake', import.meta.url).pathname]);
  assert.equal(made.status, 0, String(made.stderr));
  const { server, url } = await serve(copy);
  try {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.goto(url + '?game=pokuro&time=4711');
    await waitForFrame(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
    await context.setOffline(true);
    await page.goto(url + '?game=pokuro&time=4711');
    await waitForFrame(page);
    assert.equal(await page.evaluate(() => window.gamePage.deferred), 'before the start');
    await settle(page);
    sameScreen(await screenMemory(page), runNative(nativeDir, scratch, 'pokuro', '', { clock: 4711 }).screen, 'the title offline');
    await context.close();
  } finally {
    server.close();
  }
});

test('a deferred part that cannot be had ends the game, saying so', async () => {
  const parts = splitAtMain('pokuro');
  const context = await session.browser.newContext({ serviceWorkers: 'block' });
  await context.route('**/pokuro.wasm', (route) =>
    route.fulfill({ body: readFileSync(parts.primary), contentType: 'application/wasm' }));
  await context.route('**/pokuro.deferred.wasm', (route) => route.fulfill({ status: 404, body: '' }));
  const page = await context.newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await page.waitForFunction(() => window.gamePage && window.gamePage.ended, null, { timeout: 15000 });
  assert.match(await page.textContent('#ended'), /^The game could not be loaded: Error: pokuro\.deferred\.wasm: 404\./);
  await context.close();
});
