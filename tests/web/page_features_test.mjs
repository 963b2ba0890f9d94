// The page's own features in the system's Chromium: the help sheet drawn on
// the canvas, touch keys and game pads with their repeat, the picture's
// scale on desktops and phones, the offline start, and the game you can
// send, replayed in the page and by the native program to the same screen.
//   node page_features_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { canvasFault, openBrowser, screenMemory, settle, waitForFrame } from './page_driver.mjs';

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
function nativeRun(game, script, { clock, record } = {}) {
  const dir = mkdtempSync(join(scratch, game + '.'));
  for (const name of readdirSync(nativeDir).filter((name) => name.endsWith('.bf4')))
    copyFileSync(join(nativeDir, name), join(dir, name));
  writeFileSync(join(dir, 'keys'), script);
  const env = { ...process.env, MG_DISPLAY: 'none', MG_KEYS: 'keys', MG_SCREEN_DUMP: 'screen' };
  if (clock !== undefined)
    env.MG_TIME = String(clock);
  if (record)
    env.MG_RECORD = 'record.keys';
  const run = spawnSync(join(nativeDir, game), [], { cwd: dir, env });
  assert.ok(run.status === 3 || run.status === 0, `native ${game} ended with ${run.status}: ${run.stderr}`);
  return { screen: readFileSync(join(dir, 'screen')), record: record && readFileSync(join(dir, 'record.keys')) };
}
const lines = (keys) => keys.map((key) => key + '\n').join('');

function sameScreen(actual, expected, what) {
  let differ = 0, first = -1;
  for (let i = 0; i < expected.length; ++i)
    if (actual[i] !== expected[i]) {
      differ += 1;
      if (first < 0)
        first = i;
    }
  assert.equal(differ, 0, `${what}: ${differ} bytes differ, the first at row ${first >> 8}, byte ${first & 255}`);
}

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

async function screenChanges(page, within) {
  const before = await screenMemory(page);
  const until = Date.now() + within;
  while (Date.now() < until) {
    await page.waitForTimeout(50);
    if (!before.equals(await screenMemory(page)))
      return true;
  }
  return false;
}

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

test('the page holds no Japanese text: the prompts are explained on the sheet alone', async () => {
  for (const address of ['', '?game=pokuro', '?game=zunbo']) {
    const page = await openPage(address);
    const text = await page.evaluate(() => document.documentElement.outerHTML);
    assert.doesNotMatch(text, CJK, `${address || 'the chooser'} holds Japanese text`);
    await closePage(page);
  }
  for (const name of ['index.html', 'page.js', 'page_input.js', 'page_replay.js', 'page.css'])
    assert.doesNotMatch(readFileSync(join(siteDir, name), 'utf8'), CJK, `${name} holds Japanese text`);
});

test('the picture takes the largest whole scale, with no layout shift', async () => {
  for (const [width, height, scale] of [[1400, 900, 2], [1920, 1080, 3], [900, 400, 1]]) {
    const page = await openPage('?game=zunbo', { viewport: { width, height } });
    await page.evaluate(() => new PerformanceObserver((list) => {
      window.shifts = (window.shifts || 0) + list.getEntries().reduce((sum, entry) => sum + entry.value, 0);
    }).observe({ type: 'layout-shift', buffered: true }));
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

test('on a phone the whole picture shows, the touch keys are big and beside or under it, nothing scrolls', async () => {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const page = await openGame('zunbo', ZUNBO_CLOCK, { ...PHONE, viewport: { width, height } });
    await page.waitForSelector('.touch-keys button');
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
    await closePage(page);
  }
});

// Holds a touch key for ms (a pointer held down on it, as a thumb does).
async function holdTouchKey(page, key, ms) {
  const button = page.locator(`.touch-keys button[data-key="${key}"]`);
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
  await closePage(page);
});
