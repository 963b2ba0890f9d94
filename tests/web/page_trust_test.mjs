// What the page is given by others, in the system's Chromium: a replay runs
// in a folder of its own and leaves the viewer's storage as it was; links
// and chosen files are bounded and refused in words; records survive two
// tabs at once and a browser that refuses storage leaves the game playing.
//   node page_trust_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { randomBytes } from 'node:crypto';
import { openBrowser, runNative, sameScreen, screenMemory, settle, waitForFrame } from './page_driver.mjs';

const [siteDir, nativeDir] = process.argv.slice(2).map((dir) => resolve(dir));
const session = await openBrowser(siteDir);
const scratch = mkdtempSync(join(tmpdir(), 'webtrust.'));
after(async () => {
  await session.close();
  rmSync(scratch, { recursive: true, force: true });
});

const lines = (keys) => keys.map((key) => key + '\n').join('');
const packScript = (bytes) => deflateRawSync(bytes).toString('base64url');
// zunbo's hard drops from the same deal: down the middle, and stacked at the left (a better score).
const MIDDLE = Array.from({ length: 80 }, () => ['Space']).flat();
const LEFT = Array.from({ length: 40 }, () => ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Space']).flat();
const SCRIPT_NAMES = { ArrowLeft: 'left', Space: 'space' };

const nativeRun = (game, script) => runNative(nativeDir, scratch, game, script).screen;

async function openPage(context, address) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(session.url + address);
  return page;
}
async function closePage(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
}

// Everything the browser keeps for the site: the records' database, entry
// by entry with its time stamp, and localStorage.
function storage(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        resolve({ files: [], local: { ...localStorage } });
        return;
      }
      const files = db.transaction('FILE_DATA').objectStore('FILE_DATA');
      const keys = files.getAllKeys(), values = files.getAll();
      values.onsuccess = () => resolve({
        files: keys.result.map((key, i) => [key, values.result[i].timestamp.getTime(),
                                            values.result[i].contents ? Array.from(values.result[i].contents) : null]),
        local: { ...localStorage },
      });
      values.onerror = () => reject(values.error);
    };
  }));
}
async function record(page, name) {
  const { files } = await storage(page);
  const entry = files.find(([key]) => key === '/save/' + name);
  return entry && entry[2] ? entry[2][0] | entry[2][1] << 8 : null;
}

// Plays zunbo in the page with the keys, to the end of its game, and leaves it.
async function playZunbo(page, keys) {
  await waitForFrame(page);
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(15);
  }
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended && !pageRecords.saving(), null, { timeout: 10000 });
}

test('a replay runs in a folder of its own: its dump lines and its scores leave the viewer\'s storage as it was', async () => {
  const context = await session.browser.newContext();
  const own = await openPage(context, '?game=zunbo&time=77');
  await playZunbo(own, MIDDLE);
  await own.close();
  const mine = await openPage(context, '?game=pokuro&palette=grey');
  await waitForFrame(mine);
  await closePage(mine);
  // The viewer's storage as their own games left it (pokuro's game in progress too).
  const chooser = await openPage(context, '');
  const before = await storage(chooser);
  assert.ok(before.files.some(([key]) => key === '/save/zunbo.scr'), 'no record to keep');
  await closePage(chooser);

  // A better game than the viewer's, and a script that dumps over every file it can name.
  const better = lines(['# zunbo, as played', 'time 77', ...LEFT.map((key) => SCRIPT_NAMES[key] + '\nwait 30'), 'wait 500', 'q']);
  const dumps = lines(['time 4711', 'dump pokuro.bf4', 'dump zunbo.scr', 'dump /save/pokuro.scr', 'dump /t/pokuro.bf4',
                       'right', 'esc', 'q']);
  for (const [game, script] of [['zunbo', better], ['pokuro', dumps]]) {
    const replay = await openPage(context, `?game=${game}#replay=${packScript(script)}`);
    await replay.waitForFunction(() => window.gamePage.ended, null, { timeout: 60000 });
    assert.deepEqual(await storage(replay), before, `the ${game} replay changed the viewer's storage`);
    await closePage(replay);
  }
  // And pokuro still starts with its own tiles.
  const after = await openPage(context, '?game=pokuro&time=4711');
  await waitForFrame(after);
  await settle(after);
  sameScreen(await screenMemory(after), nativeRun('pokuro', lines(['time 4711'])), 'pokuro after the replays');
  await closePage(after);
  await context.close();
});

test('two tabs of a game end with the better record, whichever saves last', async () => {
  // The later tab's game alone, to know it is the worse.
  const context = await session.browser.newContext();
  const alone = await openPage(context, '?game=zunbo&time=77');
  await playZunbo(alone, MIDDLE);
  const worse = await record(alone, 'zunbo.scr');
  await closePage(alone);
  await context.close();

  // Both tabs open before either saves; the better game saves first.
  const both = await session.browser.newContext();
  const first = await openPage(both, '?game=zunbo&time=77');
  const second = await openPage(both, '?game=zunbo&time=77');
  await waitForFrame(second);
  await first.bringToFront();
  await playZunbo(first, LEFT);
  const better = await record(first, 'zunbo.scr');
  assert.ok(better > worse, `${better} is not better than ${worse}`);
  await second.bringToFront();
  await playZunbo(second, MIDDLE);
  assert.equal(await record(second, 'zunbo.scr'), better, 'the later tab lowered the record');
  await closePage(first);
  await closePage(second);
  await both.close();
});

test('a browser that refuses every storage, its worker and its locks, leaves the game playing', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    const refuse = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
    for (const name of ['localStorage', 'sessionStorage', 'indexedDB'])
      Object.defineProperty(window, name, { get: refuse, configurable: true });
    for (const name of ['serviceWorker', 'locks'])   // as in a sandboxed frame
      Object.defineProperty(Navigator.prototype, name, { get: refuse, configurable: true });
  });
  const page = await openPage(context, '?game=pokuro&time=4711');
  await waitForFrame(page);
  await page.keyboard.press('ArrowRight');
  await settle(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', lines(['time 4711', 'right'])), 'pokuro without storage');
  await Promise.all([page.waitForEvent('load'), page.selectOption('#tiles', 'dice')]);
  await waitForFrame(page);
  assert.equal(await page.evaluate(() => window.gamePage.ended), false);
  await closePage(page);
  await context.close();
});

test('a game name that is no game of the page is said as such', async () => {
  const context = await session.browser.newContext();
  for (const name of ['constructor', '__proto__', 'toString', 'hasOwnProperty', 'tetris']) {
    const asked = [];
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(`${session.url}?game=${name}`);
    await page.waitForSelector('#page-note:not([hidden])');
    assert.equal(await page.textContent('#page-note'), `There is no game named "${name}" here: choose one above.`);
    assert.ok(await page.isVisible('#chooser'), `${name}: the chooser is not shown`);
    assert.deepEqual(asked.filter((path) => path.endsWith(`${name}.js`) || path.endsWith('/module.js') || path.endsWith('.wasm')), [], name);
    await closePage(page);
  }
  await context.close();
});

test('a second replay link opened in the same tab replays its own game', async () => {
  const context = await session.browser.newContext();
  const scripts = [lines(['time 4711', 'right', 'down']), lines(['time 4711', 'down', 'down', 'left', 'space'])];
  const page = await openPage(context, `?game=pokuro#replay=${packScript(scripts[0])}`);
  await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 30000 });
  sameScreen(await screenMemory(page), nativeRun('pokuro', scripts[0]), 'the first replay');
  await Promise.all([page.waitForEvent('load'), page.goto(`${session.url}?game=pokuro#replay=${packScript(scripts[1])}`)]);
  await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 30000 });
  sameScreen(await screenMemory(page), nativeRun('pokuro', scripts[1]), 'the second replay');
  await closePage(page);
  await context.close();
});

test('a damaged link, or one that inflates past the cap, is said at once', async () => {
  const context = await session.browser.newContext();
  const bomb = packScript(Buffer.alloc(256 << 20, 'wait 1\n'));
  const replay = packScript(Buffer.from('wait 1\n'));
  for (const [address, said] of [['#replay=AAAA', /damaged/], ['#replay=not*base64', /damaged/],
                                 [`#replay=${packScript(Buffer.alloc(17 << 20, 'wait 1\n'))}`, /longer than the 16 MiB/],
                                 [`#replay=${bomb}`, /longer than the 16 MiB/],
                                 // a link's own tile file, inflated past what a tile file may hold
                                 [`&tiles=own&tileset=${packScript(Buffer.alloc(5000, 1))}#replay=${replay}`,
                                  /its tile file is longer than the 4096 bytes/],
                                 [`&tiles=own&tileset=AAAA#replay=${replay}`, /damaged/]]) {
    const page = await openPage(context, `?game=pokuro${address}`);
    await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 10000 });
    assert.match(await page.textContent('#ended'), said);
    await closePage(page);
  }
  await context.close();
});

test('a chosen file too large for what it is, is refused in words and the page plays on', async () => {
  const dir = mkdtempSync(join(scratch, 'files.'));
  // A 5 MB script of random comments, whose link no browser opens, and one past the page's cap.
  const random = (bytes) => '# zunbo, as played\n' +
    randomBytes(bytes).toString('base64').replace(/.{1000}/g, (line) => `# ${line}\nwait 1\n`);
  writeFileSync(join(dir, 'long.keys'), random(4 << 20));
  writeFileSync(join(dir, 'huge.keys'), Buffer.alloc(17 << 20, 'wait 1\n'));
  writeFileSync(join(dir, 'big.bf4'), Buffer.alloc(6 << 20, 1));
  const context = await session.browser.newContext();
  const page = await openPage(context, '?game=pokuro&time=4711');
  await waitForFrame(page);
  const address = page.url();
  for (const [input, file, said] of [['#keys-file', 'long.keys', /its link would be .* KB long/],
                                     ['#keys-file', 'huge.keys', /holds 17408 KB, a key script here at most 16384 KB/],
                                     ['#tile-file', 'big.bf4', /is not a tile file: it holds 6144 KB/]]) {
    await page.evaluate(() => { document.getElementById('page-note').hidden = true; });
    await page.setInputFiles(input, join(dir, file));
    await page.waitForSelector('#page-note:not([hidden])', { timeout: 15000 });
    assert.match(await page.textContent('#page-note'), said, file);
    assert.equal(page.url(), address, `${file} navigated away`);
    assert.equal(await page.evaluate(() => window.gamePage.ended), false, `${file} stopped the game`);
  }
  assert.equal(await page.inputValue('#tiles'), 'pokuro');
  await closePage(page);
  await context.close();
});
