// The page's own features in the system's Chromium: the help sheet drawn on
// the canvas, touch keys and game pads with their repeat, the picture's
// scale on desktops and phones, the offline start, and the game you can
// send, replayed in the page and by the native program to the same screen.
//   node page_features_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { canvasFault, nativeFolder, openBrowser, runNative, sameScreen, screenChanges, screenMemory, settle, waitForFrame,
         watchShifts } from './page_driver.mjs';
import { serve } from '../../web/serve.mjs';

const [siteDir, nativeDir] = process.argv.slice(2).map((dir) => resolve(dir));
const POKURO_CLOCK = 4711;
const ZUNBO_CLOCK = 77;
const CJK = /[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/;
const session = await openBrowser(siteDir);
const scratch = mkdtempSync(join(tmpdir(), 'webpage.'));
after(async () => {
  await session.close();
  rmSync(scratch, { recursive: true, force: true });
});

// Runs the native program on a key script in a fresh folder; its screen
// dump, and its recording when asked for one.
function nativeRun(game, script, options = {}) {
  return runNative(nativeDir, scratch, game, script, options);
}
const lines = (keys) => keys.map((key) => key + '\n').join('');

async function openPage(address, options = {}, context = null) {
  const owner = context || await session.browser.newContext(options);
  const page = await owner.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  page.owner = context ? null : owner;
  await page.goto(session.url + address);
  return page;
}
async function closePage(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
  if (page.owner)
    await page.owner.close();
}
async function openGame(game, clock, options) {
  const page = await openPage(`?game=${game}&time=${clock}`, options);
  await waitForFrame(page);
  return page;
}

// What the page recorded so far, as the machine wrote it.
const recording = (page) => page.evaluate(() => new TextDecoder().decode(FS.readFile('/record.keys')));
const helpShown = (page) => page.evaluate(() => window.gamePage.help);

test('F1 and Help show the key sheet on the canvas, pause the game, and the next key only closes it', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK, { viewport: { width: 1400, height: 900 } });
  await page.keyboard.press('ArrowRight');
  await settle(page);
  const before = await screenMemory(page);
  for (const open of [() => page.keyboard.press('F1'), () => page.click('#show-help')]) {
    await open();
    await page.waitForFunction(() => window.gamePage.help);
    await settle(page);
    sameScreen(await screenMemory(page), before, 'screen memory under the sheet');
    assert.match(await canvasFault(page), /pixel/, 'the sheet is not on the canvas');
    await page.keyboard.press('Space');   // would take a group if it reached the game
    await page.waitForFunction(() => !window.gamePage.help);
    await settle(page);
    assert.equal(await canvasFault(page), '');
    sameScreen(await screenMemory(page), before, 'after the key that closed the sheet');
  }
  const played = await recording(page);
  assert.equal(played.split('\n').filter((line) => line === 'space').length, 0, played);
  sameScreen(before, nativeRun('pokuro', lines(['right']), { clock: POKURO_CLOCK }).screen, 'the cursor moved');
  await closePage(page);

  const zunbo = await openGame('zunbo', ZUNBO_CLOCK, { viewport: { width: 1400, height: 900 } });
  await zunbo.keyboard.press('F1');
  await zunbo.waitForFunction(() => window.gamePage.help);
  assert.ok(!(await screenChanges(zunbo, 800)), 'the game went on under the sheet');
  await zunbo.keyboard.press('a');
  await zunbo.waitForFunction(() => !window.gamePage.help);
  assert.ok(await screenChanges(zunbo, 3000), 'the game did not go on');
  await closePage(zunbo);
});

test('a key and a click given before the page\'s second part is in reach the game as they do once it is; the icons come with it', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  let letIn = null;
  const held = new Promise((resolve) => context.route('**/page_later.js', (route) => {
    letIn = () => route.continue();
    resolve();
  }));
  const page = await openPage(`?game=pokuro&time=${POKURO_CLOCK}`, {}, context);
  await waitForFrame(page);
  await held;
  await page.keyboard.press('ArrowRight');
  await page.click('#show-help');   // answered by the second part, which is not in yet
  await settle(page);
  assert.equal(await helpShown(page), false);
  const icon = () => page.evaluate(() => document.head.querySelector('link[rel="icon"]') !== null);
  assert.equal(await icon(), false, 'the icons before the second part');
  const moved = await screenMemory(page);
  sameScreen(moved, nativeRun('pokuro', lines(['right']), { clock: POKURO_CLOCK }).screen, 'the key before the second part');
  letIn();
  await page.waitForFunction(() => window.gamePage.help);
  assert.equal(await icon(), true, 'the icons with the second part');
  await page.keyboard.press('Space');   // only closes the sheet
  await page.waitForFunction(() => !window.gamePage.help);
  await settle(page);
  sameScreen(await screenMemory(page), moved, 'after the sheet');
  await closePage(page);
  await context.close();
});

test('the page holds no Japanese text: the prompts are explained on the sheet alone', async () => {
  for (const address of ['', '?game=pokuro', '?game=zunbo']) {
    const page = await openPage(address);
    const text = await page.evaluate(() => document.documentElement.outerHTML);
    assert.doesNotMatch(text, CJK, `${address || 'the chooser'} holds Japanese text`);
    await closePage(page);
  }
  for (const name of readdirSync(siteDir).filter((name) => /^(index\.html|page.*\.(js|css))$/.test(name)))
    assert.doesNotMatch(readFileSync(join(siteDir, name), 'utf8'), CJK, `${name} holds Japanese text`);
});

// Sums the page's layout shifts, those before this call too.


test('the picture takes the largest whole scale, with no layout shift', async () => {
  for (const [width, height, scale] of [[1400, 900, 2], [1920, 1080, 3], [900, 400, 1]]) {
    const page = await openPage('?game=zunbo', { viewport: { width, height } });
    await watchShifts(page);
    await waitForFrame(page);
    await page.waitForTimeout(300);
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual([box.width, box.height], [640 * scale, 240 * scale], `at ${width} x ${height}`);
    assert.equal(await page.evaluate(() => window.shifts || 0), 0, `layout shift at ${width} x ${height}`);
    await closePage(page);
  }
});

const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

test('on a phone the whole picture shows (held upright, a tap away), the touch keys are big and beside or under it, nothing scrolls', async () => {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const page = await openGame('zunbo', ZUNBO_CLOCK, { ...PHONE, viewport: { width, height } });
    await page.waitForSelector('.touch-keys button');
    if (width < height)
      await page.tap('#whole-screen');
    const picture = await page.locator('#screen').boundingBox();
    const what = `at ${width} x ${height}`;
    assert.ok(picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= width &&
              picture.y + picture.height <= height, `${what} the picture is cut: ${JSON.stringify(picture)}`);
    assert.ok(Math.abs(picture.width / picture.height - 640 / 240) < 0.02, `${what} the picture is out of shape`);
    assert.ok(picture.width >= Math.min(width, 640) * 0.6, `${what} the picture is small: ${picture.width}`);
    const keys = await page.locator('.touch-keys button').evaluateAll((buttons) =>
      buttons.map((button) => ({ key: button.dataset.key, box: button.getBoundingClientRect().toJSON() })));
    assert.deepEqual(keys.map((key) => key.key).sort(),
                     ['down', 'esc', 'help', 'left', 'right', 'space', 'up', 'x'], what);
    for (const { key, box } of keys) {
      assert.ok(box.width >= 48 && box.height >= 48, `${what} ${key} is ${box.width} x ${box.height}`);
      assert.ok(!overlap(box, picture), `${what} ${key} covers the picture`);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
                `${what} ${key} is off the screen`);
    }
    assert.deepEqual(await page.evaluate(() => [document.scrollingElement.scrollHeight, document.scrollingElement.scrollWidth]),
                     [height, width], `${what} the page can scroll`);
    assert.equal(await page.locator('#play').evaluate((element) => getComputedStyle(element).touchAction), 'none');
    await watchShifts(page);
    await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => window.shifts || 0), 0, `layout shift ${what}`);
    await closePage(page);
  }
});

// Holds a touch key for ms (a pointer held down on it, as a thumb does).
async function holdTouchKey(page, key, ms) {
  const button = page.locator(`.touch-keys button[data-key="${key}"]:visible`);
  const box = await button.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  if (!ms)
    return;
  await button.dispatchEvent('pointerdown', { pointerId: 7, pointerType: 'touch', isPrimary: true });
  await page.waitForTimeout(ms);
  await button.dispatchEvent('pointerup', { pointerId: 7, pointerType: 'touch', isPrimary: true });
}
const keyLines = (text, key) => text.split('\n').filter((line) => line === key).length;

test('a tapped touch key is a key press; a held one repeats at the window\'s pace, Esc never', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK, { ...PHONE, viewport: { width: 390, height: 844 } });
  await page.waitForSelector('.touch-keys button');
  await settle(page);
  await holdTouchKey(page, 'right');
  await settle(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', lines(['right']), { clock: POKURO_CLOCK }).screen,
             'after a tap on the right key');
  assert.equal(keyLines(await recording(page), 'right'), 1);

  await holdTouchKey(page, 'down', 600);
  await settle(page);
  // 170 ms, then 30 a second: at most 1 + 1 + (600 - 170) / 33 presses.
  const downs = keyLines(await recording(page), 'down');
  assert.ok(downs >= 1 + 4 && downs <= 1 + 1 + 14, `${downs} presses of a key held 600 ms`);
  const played = await recording(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', played).screen, 'the page and its recording');

  await holdTouchKey(page, 'esc', 600);
  await settle(page);
  assert.equal(keyLines(await recording(page), 'esc'), 2, 'Esc repeated');

  // The keyboard's held key, at the same pace (the browser's own repeat is not used).
  await page.keyboard.press('Escape');
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(600);
  await page.keyboard.up('ArrowLeft');
  await settle(page);
  const lefts = keyLines(await recording(page), 'left');
  assert.ok(lefts >= 1 + 4 && lefts <= 1 + 1 + 14, `${lefts} presses of a key held 600 ms`);
  await closePage(page);
});

// A virtual pad: navigator.getGamepads gives one standard pad whose
// buttons the test presses.
const VIRTUAL_PAD = () => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                     buttons, timestamp: 0 };
  navigator.getGamepads = () => [window.testPad, null, null, null];
};
async function padButton(page, index, down) {
  await page.evaluate(([at, pressed]) => {
    window.testPad.buttons[at] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
    window.dispatchEvent(new Event('gamepadconnected'));
  }, [index, down]);
}
async function padPress(page, index) {
  await padButton(page, index, true);
  await page.waitForTimeout(60);
  await padButton(page, index, false);
  await page.waitForTimeout(40);
}

test('a game pad plays as the game\'s face says, with the machine\'s repeat; Back shows the sheet and any button closes it', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.addInitScript(VIRTUAL_PAD);
  const page = await openPage(`?game=pokuro&time=${POKURO_CLOCK}`, {}, context);
  await waitForFrame(page);
  await settle(page);
  const D_RIGHT = 15, D_DOWN = 13, A = 0, Y = 3, START = 9, BACK = 8;
  await padPress(page, D_RIGHT);
  await padPress(page, D_DOWN);
  await settle(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', lines(['right', 'down']), { clock: POKURO_CLOCK }).screen,
             'after the d-pad');

  await padPress(page, BACK);
  await page.waitForFunction(() => window.gamePage.help);
  await padPress(page, A);   // closes the sheet and does nothing else
  await page.waitForFunction(() => !window.gamePage.help);

  await padButton(page, D_RIGHT, true);
  await page.waitForTimeout(500);
  await padButton(page, D_RIGHT, false);
  await padPress(page, START);
  await padPress(page, Y);
  await settle(page);
  const played = await recording(page);
  const rights = keyLines(played, 'right');
  assert.ok(rights >= 1 + 1 + 3 && rights <= 1 + 1 + 1 + 11, `${rights} presses of right`);
  // pokuro's face gives Y nothing to send: only Start's Esc goes to the game.
  assert.deepEqual(played.split('\n').filter((line) => ['esc', 'x', 'k', 'space', 'up'].includes(line)),
                   ['esc'], played);
  assert.equal(keyLines(played, 'space'), 0);
  sameScreen(await screenMemory(page), nativeRun('pokuro', played).screen, 'the page and its recording');
  await page.close();
  await context.close();
});

const packScript = (bytes) => deflateRawSync(bytes).toString('base64url');
const unpackScript = (text) => inflateRawSync(Buffer.from(text, 'base64url'));
const ZUNBO_PLAY = lines(['wait 3000', 'left', 'left', 'wait 2000', 'up', 'space', 'wait 4000', 'x', 'right',
                          'space', 'wait 9000', 'down', 'down', 'space', 'wait 3000', 'esc', 'q']);

async function replayEnded(page) {
  await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 60000 });
  return screenMemory(page);
}

test('a native recording replays in the page to the same screen, paused, faster, restarted', async () => {
  const native = nativeRun('zunbo', ZUNBO_PLAY, { clock: ZUNBO_CLOCK, record: true });
  assert.match(String(native.record), /^time 77$/m);
  const page = await openPage(`?game=zunbo#replay=${packScript(native.record)}`, { viewport: { width: 1400, height: 900 } });
  await waitForFrame(page);
  await page.click('#replay-pause');
  assert.ok(!(await screenChanges(page, 800)), 'the replay went on while paused');
  await page.click('#replay-pause');
  assert.ok(await screenChanges(page, 3000), 'the replay did not go on');
  await page.keyboard.press('F1');   // the sheet holds a replay as it holds a game
  await page.waitForFunction(() => window.gamePage.help);
  assert.ok(!(await screenChanges(page, 600)), 'the replay went on under the sheet');
  await page.keyboard.press('a');
  await page.waitForFunction(() => !window.gamePage.help);
  await page.click('#replay-faster');
  await page.click('#replay-faster');
  assert.equal(await page.textContent('#replay-faster'), 'Faster (4×)');
  sameScreen(await replayEnded(page), native.screen, 'the replay\'s last screen');
  assert.equal(await page.evaluate(() => window.gamePage.status), 0);

  await Promise.all([page.waitForEvent('load'), page.click('#replay-restart')]);
  await page.click('#replay-faster');
  await page.click('#replay-faster');
  await page.click('#replay-faster');
  const started = Date.now();
  sameScreen(await replayEnded(page), native.screen, 'the restarted replay\'s last screen');
  // Eight times as fast ends well before the game's own pace would.
  const playedSeconds = String(native.record).split('\n').filter((line) => line.startsWith('wait '))
    .reduce((sum, line) => sum + Number(line.slice(5)), 0) / 6000;
  assert.ok(Date.now() - started < playedSeconds * 1000, `${Date.now() - started} ms for ${playedSeconds} s of play`);
  await closePage(page);
});

test('a game played in the page is shared by a link and downloaded, and replays natively the same', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const page = await openPage(`?game=pokuro&tiles=dice&time=${POKURO_CLOCK}`, {}, context);
  await waitForFrame(page);
  for (const key of ['ArrowRight', 'ArrowDown', 'ArrowDown', 'Space', 'ArrowLeft', 'Space']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(120);
  }
  await settle(page);
  const shown = await screenMemory(page);
  await page.click('#share');
  await page.waitForSelector('#share-note:not([hidden])');
  const address = new URL(await page.inputValue('#share-link'));
  assert.equal(address.searchParams.get('game'), 'pokuro');
  assert.equal(address.searchParams.get('tiles'), 'dice');
  assert.equal(address.searchParams.get('palette'), 'lcd');
  const script = unpackScript(/^#replay=(.*)$/.exec(address.hash)[1]);
  assert.equal(String(script), await recording(page));
  assert.match(String(script), new RegExp(`^# pokuro, as played.*\ntime ${POKURO_CLOCK}\n`));

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  assert.match(download.suggestedFilename(), /^pokuro-.*\.keys$/);
  assert.deepEqual(readFileSync(await download.path()), script);

  // The native program, with the same tile set, from the script alone.
  const dir = nativeFolder(nativeDir, scratch, 'shared');
  writeFileSync(join(dir, 'keys'), script);
  const run = spawnSync(join(nativeDir, 'pokuro'), ['dice'], { cwd: dir,
    env: { ...process.env, MG_DISPLAY: 'none', MG_KEYS: 'keys', MG_SCREEN_DUMP: 'screen' } });
  assert.equal(run.status, 3, String(run.stderr));
  sameScreen(readFileSync(join(dir, 'screen')), shown, 'the native replay of the page\'s game');

  // The link replays it in the page, with its tile set.
  const replay = await context.newPage();
  await replay.goto(address.href);
  sameScreen(await replayEnded(replay), shown, 'the page\'s replay of the link');
  await replay.close();

  // A .keys file chosen on the page replays the game it names.
  const file = join(dir, 'played.keys');
  writeFileSync(file, script);
  await Promise.all([page.waitForURL(/#replay=/), page.setInputFiles('#keys-file', file)]);
  sameScreen(await replayEnded(page), shown, 'the replay of the chosen file');
  const zunbo = nativeRun('zunbo', ZUNBO_PLAY, { clock: ZUNBO_CLOCK, record: true });
  writeFileSync(file, zunbo.record);
  await Promise.all([page.waitForURL(/game=zunbo.*#replay=/), page.setInputFiles('#keys-file', file)]);
  await page.click('#replay-faster');
  await page.click('#replay-faster');
  sameScreen(await replayEnded(page), zunbo.screen, 'zunbo\'s file chosen on pokuro\'s page');
  await page.close();
  await context.close();
});

test('zunbo played in the page, its pieces falling in real time, replays natively to the same screen', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK, { viewport: { width: 1400, height: 900 } });
  for (const key of ['ArrowLeft', 'ArrowUp', 'Space', 'x', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'Space']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(250);
  }
  await page.keyboard.press('Escape');
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended);
  const played = await recording(page);
  assert.match(played, /^# zunbo, as played.*\n(.*\n)*q\n$/);
  sameScreen(nativeRun('zunbo', played).screen, await screenMemory(page), 'the native replay of zunbo');
  await closePage(page);
});

// Every file of a site folder, as the service worker names them.
function siteFiles(dir, under = '') {
  return readdirSync(join(dir, under), { withFileTypes: true }).flatMap((entry) => {
    const name = under ? `${under}/${entry.name}` : entry.name;
    return entry.isDirectory() ? siteFiles(dir, name) : [name];
  }).filter((name) => name !== 'sw.js').sort();
}
// The worker's list: each file with the SHA-256 of its bytes.
const workerFiles = (dir) => JSON.parse(/var FILES = (\[[^;]*\]);/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1].replaceAll("'", '"'));
const cacheName = (dir) => /var CACHE = '(.*)';/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
async function onlyCache(page, name) {
  const until = Date.now() + 15000;
  let names = [];
  while (Date.now() < until) {
    names = await page.evaluate(() => caches.keys()).catch(() => []);   // a page between loads
    if (names.length === 1 && names[0] === name)
      return;
    await page.waitForTimeout(100);
  }
  assert.fail(`the caches are ${names}, not ${name} alone`);
}

test('after one visit both games start offline; a new version replaces the cached one whole', async () => {
  const listed = workerFiles(siteDir);
  assert.deepEqual(listed.map(([name]) => name), siteFiles(siteDir));
  for (const [name, hash] of listed)
    assert.equal(hash, createHash('sha256').update(readFileSync(join(siteDir, name))).digest('hex'), name);

  // A copy of the site, so that a new version of it can be made.
  const copy = join(mkdtempSync(join(scratch, 'site.')), 'site');
  cpSync(siteDir, copy, { recursive: true });
  const { server, url } = await serve(copy);
  try {
    const context = await session.browser.newContext();
    const asked = [];
    context.on('request', (request) => asked.push({ path: new URL(request.url()).pathname, at: Date.now() }));
    const page = await context.newPage();
    await page.goto(url + '?game=zunbo');
    await waitForFrame(page);
    // The worker, and the site it caches, only after the first frame.
    const shown = await page.evaluate(() => performance.timeOrigin + window.gamePage.firstFrameAt);
    const early = asked.filter(({ path, at }) => at < shown && /sw\.js|pokuro\.(js|wasm)|deferred\.wasm/.test(path));
    assert.deepEqual(early.map(({ path, at }) => `${path} ${shown - at} ms`), [], 'fetched before the first frame');
    const first = cacheName(copy);
    await onlyCache(page, first);
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
    await context.setOffline(true);
    for (const game of ['zunbo', 'pokuro']) {
      await page.goto(url + `?game=${game}&time=5`);
      await waitForFrame(page);
      await page.waitForFunction(() => window.gamePage.deferred);   // the module's deferred part, from the cache
      assert.equal(await page.evaluate(() => window.gamePage.ended), false, `${game} offline`);
    }
    await context.setOffline(false);

    // The next version: one file changed, the worker made again as the build makes it.
    appendFileSync(join(copy, 'page_later.js'), '\n// next-version\n');
    const made = spawnSync('cmake', ['-DSITE=' + copy, '-DTEMPLATE=' + new URL('../../web/sw.js.in', import.meta.url).pathname,
                                     '-P', new URL('../../web/site_worker.cmake', import.meta.url).pathname]);
    assert.equal(made.status, 0, String(made.stderr));
    assert.notEqual(cacheName(copy), first);
    // Half of a file uploaded: the new version is not cached, the old one stays and plays.
    const wasm = readFileSync(join(copy, 'zunbo.wasm'));
    writeFileSync(join(copy, 'zunbo.wasm'), wasm.subarray(0, wasm.length >> 1));
    await page.goto(url + '?game=zunbo');
    // The browser's update check, and the install it starts, over.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) =>
      registration.update().catch(() => {}).then(() => new Promise((resolve) => {
        const done = () => (registration.installing ? setTimeout(done, 50) : resolve());
        done();
      }))));
    assert.deepEqual(await page.evaluate(() => caches.keys()), [first]);
    await page.goto(url + '?game=zunbo&time=5');
    await waitForFrame(page);
    assert.equal(await page.evaluate(() => window.gamePage.ended), false, 'the old version does not play');
    // The whole file: the new version is cached in place of the old.
    writeFileSync(join(copy, 'zunbo.wasm'), wasm);
    await page.goto(url + '?game=zunbo');
    await onlyCache(page, cacheName(copy));
    await page.goto(url + '?game=zunbo');
    await waitForFrame(page);
    const later = await page.evaluate(() => fetch('page_later.js?fresh', { cache: 'no-store' }).then((response) => response.text()));
    assert.match(later, /next-version/);
    await page.close();
    await context.close();
  } finally {
    server.close();
  }
});

// The game in progress, kept in the page's storage as it goes: a tab closed
// mid-game and opened again offers it over the power-on screen (screen
// memory untouched); a tap on the offer brings back the very screen, and the
// next key plays on. Esc starts anew; a game left by its Q leaves nothing.
test('a game closed mid-way comes back in a new tab to the same screen; one left by Q comes back new', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const address = `?game=pokuro&time=${POKURO_CLOCK}`;
  const played = ['right', 'down', 'space'];
  let page = await openPage(address, {}, context);
  await waitForFrame(page);
  for (const key of ['ArrowRight', 'ArrowDown', 'Space'])
    await page.keyboard.press(key);
  await settle(page);
  const left = await screenMemory(page);
  sameScreen(left, nativeRun('pokuro', lines(played), { clock: POKURO_CLOCK }).screen, 'the game played');
  await page.waitForTimeout(1500);   // kept within a second
  await closePage(page);

  page = await openPage(address, {}, context);
  await waitForFrame(page);
  await page.waitForFunction(() => window.gamePage.offer);
  sameScreen(await screenMemory(page), Buffer.alloc(65536), 'screen memory at the offer');
  assert.match(await canvasFault(page), /pixel/, 'the offer is not on the canvas');
  await page.click('#screen');
  await page.waitForFunction(() => !window.gamePage.offer);
  await settle(page);
  sameScreen(await screenMemory(page), left, 'the game carried on');
  // a second tab of the game meanwhile neither offers nor keeps it
  const other = await openPage(address, {}, context);
  await waitForFrame(other);
  assert.equal(await other.evaluate(() => window.gamePage.offer), false);
  assert.match(await other.textContent('#page-note'), /open in another tab/);
  await closePage(other);
  await page.keyboard.press('ArrowLeft');
  await settle(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', lines([...played, 'left']), { clock: POKURO_CLOCK }).screen,
             'the next key plays on');
  await page.keyboard.press('Escape');
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended);
  await page.waitForTimeout(500);
  await closePage(page);

  page = await openPage(address, {}, context);
  await waitForFrame(page);
  await settle(page);
  assert.equal(await page.evaluate(() => window.gamePage.offer), false);
  sameScreen(await screenMemory(page), nativeRun('pokuro', 'wait 1\n', { clock: POKURO_CLOCK }).screen, 'a new game');
  await closePage(page);
  await context.close();
});

// A key of the player's own, given in the Keys dialog, plays; the touch keys
// show it; the recording holds the game's own key and replays natively; it
// holds in the next tab.
test('a key of the player\'s own plays, shows on the touch keys, and its recording replays natively', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const address = `?game=pokuro&time=${POKURO_CLOCK}`;
  let page = await openPage(address, {}, context);
  await waitForFrame(page);
  const sheet = async () => {
    await page.keyboard.press('F1');
    await page.waitForFunction(() => window.gamePage.help);
    await settle(page);
    const picture = await page.evaluate(() => document.getElementById('screen').toDataURL());
    await page.keyboard.press('F1');
    await page.waitForFunction(() => !window.gamePage.help);
    return picture;
  };
  const plainSheet = await sheet();
  await page.click('#own-keys');
  await page.click('#keys-table button[data-key="right"]');
  await page.keyboard.press('a');
  await page.click('#keys-close');
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('page.keys.pokuro'))),
                   { keys: { a: 'right' }, pads: {} });
  assert.match(await page.textContent('#keys-left button[data-key="right"]'), /\(a\)/);
  assert.equal(await page.evaluate(() => Module.webOwnKeys()), 'Your keys     a: right');
  assert.notEqual(await sheet(), plainSheet, 'the sheet names the player\'s key');
  for (const key of ['a', 'a', 'ArrowDown', 'Space'])
    await page.keyboard.press(key);
  await settle(page);
  const shown = await screenMemory(page);
  const played = (await recording(page)).split('\n');
  assert.equal(played.filter((line) => line === 'right').length, 2, played.join('\n'));
  assert.equal(played.filter((line) => line === 'a').length, 0);
  const dir = nativeFolder(nativeDir, scratch, 'own-keys');
  writeFileSync(join(dir, 'keys'), await recording(page));
  const run = spawnSync(join(nativeDir, 'pokuro'), [], { cwd: dir,
    env: { ...process.env, MG_DISPLAY: 'none', MG_KEYS: 'keys', MG_SCREEN_DUMP: 'screen' } });
  assert.equal(run.status, 3, String(run.stderr));
  sameScreen(readFileSync(join(dir, 'screen')), shown, 'the native replay of a game played with the player\'s key');
  // Closed once its game in progress is written back: the next tab starts from it, not from half of it.
  await page.waitForFunction(() => !pageRecords.saving());
  await closePage(page);

  page = await openPage(address, {}, context);
  await waitForFrame(page);
  await page.focus('#screen');
  await page.waitForFunction(() => !window.gamePage.paused);
  if (await page.evaluate(() => window.gamePage.offer)) {
    await page.keyboard.press('Escape');   // a new game, not the one left
    await page.waitForFunction(() => !window.gamePage.offer);
  }
  await page.keyboard.press('a');
  await settle(page);
  sameScreen(await screenMemory(page), nativeRun('pokuro', 'right\n', { clock: POKURO_CLOCK }).screen, 'the next tab');
  await closePage(page);
  await context.close();
});

test('the app manifest names the page and the games\' icons, made at the sizes asked for', async () => {
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  const icons = [...manifest.icons, ...manifest.shortcuts.flatMap((shortcut) => shortcut.icons)];
  for (const icon of icons) {
    const png = readFileSync(join(siteDir, icon.src));
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
  assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
                   ['192x192 any', '512x512 any', '512x512 maskable']);
  // The browser's own verdict: nothing keeps the page from installing but
  // the test's private window.
  const page = await openPage('');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const browser = await page.context().newCDPSession(page);
  assert.deepEqual((await browser.send('Page.getAppManifest')).errors, []);
  const { installabilityErrors } = await browser.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito'), []);
  await closePage(page);
});

// The players' site beside the tests' (SITE_DIR without _test): its one
// page module, bundled without the tests' view, starts the game all the same.
test('the players\' page plays with no view of the tests\' into it', async () => {
  const { server, url } = await serve(siteDir.replace(/_test$/, ''));
  try {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(() => {   // the game's first picture, seen from outside the page
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...rest) {
        window.pictureSeen = true;
        return put.apply(this, rest);
      };
    });
    await page.goto(url + '?game=zunbo');
    await page.waitForFunction(() => window.pictureSeen, null, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => [typeof window.gamePage, typeof window.pageRecords, typeof Module.webScreen]),
                     ['undefined', 'undefined', 'undefined']);
    await context.close();
  } finally {
    server.close();
  }
});
