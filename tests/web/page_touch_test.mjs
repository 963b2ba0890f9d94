// Touch that follows the game, in the system's Chromium emulating a phone:
// the prompts' keys while a prompt is up, a tap on a tile, a swipe of a
// piece, the play area shown large when the phone is held upright; and
// Share, which leaves the game paused with the keys on it. Every game
// played here replays natively to the same screen.
//   node page_touch_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { openBrowser, runNative, sameScreen, screenChanges, screenMemory, settle, waitForFrame,
         watchShifts } from './page_driver.mjs';

const [siteDir, nativeDir] = process.argv.slice(2).map((dir) => resolve(dir));
const POKURO_CLOCK = 4711;
const ZUNBO_CLOCK = 77;
const UPRIGHT = { isMobile: true, hasTouch: true, deviceScaleFactor: 3, viewport: { width: 390, height: 844 } };
const session = await openBrowser(siteDir);
const scratch = mkdtempSync(join(tmpdir(), 'webtouch.'));
after(async () => {
  await session.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openGame(game, clock, options) {
  const context = await session.browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${session.url}?game=${game}&time=${clock}`);
  await waitForFrame(page);
  if (options.hasTouch)
    await page.waitForSelector('.touch-keys button');
  page.done = async () => {
    assert.deepEqual(errors, []);
    await context.close();
  };
  return page;
}

const nativeRun = (game, script, options) => runNative(nativeDir, scratch, game, script, options);
const recording = (page) => page.evaluate(() => new TextDecoder().decode(FS.readFile('/record.keys')));
const shownKeys = (page) => page.locator('.touch-keys button:visible').evaluateAll((buttons) =>
  buttons.map((button) => button.dataset.key).sort());
// The keys a recording holds, in order, by their names.
const keysPlayed = (script) => script.split('\n').filter((line) => /^[a-z]+$/.test(line)).join(' ');
const PLAY_KEYS = ['down', 'esc', 'help', 'left', 'right', 'space', 'up', 'x'];

async function tapKey(page, key) {
  await page.locator(`.touch-keys button[data-key="${key}"]:visible`).tap();
  await settle(page);
}

// Taps key and waits until the keys shown are others: a still moment may
// come before the game puts up its next prompts.
async function tapKeyForOthers(page, key) {
  const before = String(await shownKeys(page));
  await tapKey(page, key);
  for (const until = Date.now() + 15000; String(await shownKeys(page)) === before && Date.now() < until;)
    await page.waitForTimeout(20);
}

// The css pixel where a screen pixel shows.
async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 240 };
}

// A finger's swipe, as the phone's touch screen gives it, from screen pixel
// (x, y) by (dx, dy) css pixels.
async function swipe(page, x, y, dx, dy) {
  const from = await screenPoint(page, x, y);
  const cdp = await page.context().newCDPSession(page);
  const at = (step) => [{ x: from.x + dx * step / 5, y: from.y + dy * step / 5, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let step = 1; step <= 5; ++step)
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await settle(page);
}

// Drops pieces by taps on Space until game over offers its keys.
async function dropToGameOver(page) {
  for (let drops = 0; drops < 80; ++drops) {
    if ((await shownKeys(page)).includes('s'))
      return;
    await tapKey(page, 'space');
  }
  assert.fail('80 drops and no game over');
}

test('zunbo by taps alone: game over offers S and Q, which start again and quit; so does the Esc menu', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK, UPRIGHT);
  assert.deepEqual(await shownKeys(page), PLAY_KEYS);
  await dropToGameOver(page);
  assert.deepEqual(await shownKeys(page), ['help', 'q', 's']);
  await tapKeyForOthers(page, 's');
  assert.deepEqual(await shownKeys(page), PLAY_KEYS, 'a new game');

  await tapKey(page, 'esc');
  assert.deepEqual(await shownKeys(page), ['esc', 'help', 'q', 's'], 'the Esc menu');
  await tapKey(page, 'esc');
  assert.deepEqual(await shownKeys(page), PLAY_KEYS, 'carried on');
  await tapKey(page, 'esc');
  await tapKey(page, 's');
  assert.deepEqual(await shownKeys(page), PLAY_KEYS, 'started again from the menu');

  await dropToGameOver(page);
  await tapKey(page, 'q');
  await page.waitForFunction(() => window.gamePage.ended);
  assert.equal(await page.evaluate(() => window.gamePage.status), 0);
  const played = await recording(page);
  assert.match(keysPlayed(played), /^(space )+s esc esc esc s (space )+q$/);
  sameScreen(nativeRun('zunbo', played).screen, await screenMemory(page), 'the native replay');
  await page.done();
});

test('the Esc menu of pokuro by taps: Q quits', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK, UPRIGHT);
  await tapKey(page, 'esc');
  assert.deepEqual(await shownKeys(page), ['esc', 'help', 'q', 's']);
  await tapKey(page, 'q');
  await page.waitForFunction(() => window.gamePage.ended);
  assert.equal(await page.evaluate(() => window.gamePage.status), 0);
  await page.done();
});

// A cell of pokuro's board (16 px tiles from (16, 16)) whose tile is the
// same picture as its right neighbour's, away from the cursor at (0, 0).
function groupCell(screen) {
  const cell = (column, row) => {
    const bytes = [];
    for (let y = 0; y < 16; ++y)
      for (let b = 0; b < 4; ++b)
        bytes.push(screen[(16 + 16 * row + y) * 256 + (16 + 16 * column) / 4 + b]);
    return bytes.join(',');
  };
  for (let row = 1; row < 12; ++row)
    for (let column = 1; column < 19; ++column)
      if (cell(column, row) === cell(column + 1, row))
        return { column, row };
  return null;
}

test('pokuro: a tap on a tile moves the cursor there, a tap on the group under the cursor removes it', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK, UPRIGHT);
  await settle(page);
  const target = groupCell(await screenMemory(page));
  assert.ok(target, 'a group on the board');
  const point = await screenPoint(page, 16 + 16 * target.column + 8, 16 + 16 * target.row + 8);
  await page.touchscreen.tap(point.x, point.y);
  await settle(page);
  const moves = [...Array(target.column).fill('right'), ...Array(target.row).fill('down')];
  const lines = (keys) => keys.map((key) => key + '\n').join('');
  sameScreen(await screenMemory(page), nativeRun('pokuro', lines(moves), { clock: POKURO_CLOCK }).screen,
             'the cursor on the tapped tile');
  // The tile beside it, of the same group.
  const beside = await screenPoint(page, 16 + 16 * (target.column + 1) + 8, 16 + 16 * target.row + 8);
  await page.touchscreen.tap(beside.x, beside.y);
  await settle(page);
  const taken = nativeRun('pokuro', lines([...moves, 'space']), { clock: POKURO_CLOCK }).screen;
  sameScreen(await screenMemory(page), taken, 'its group taken');
  assert.notDeepEqual(taken, nativeRun('pokuro', lines(moves), { clock: POKURO_CLOCK }).screen);
  sameScreen(nativeRun('pokuro', await recording(page)).screen, taken, 'the native replay');
  await page.done();
});

test('zunbo: a swipe shifts the piece a column a cell, a long one several, a swipe down drops it; the page stays still', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK, UPRIGHT);
  await watchShifts(page);
  const box = await page.locator('#screen').boundingBox();
  const cell = 10 * box.width / 640;   // a cell of the well, in css px
  await swipe(page, 110, 100, -3 * cell, 0);
  await swipe(page, 110, 100, 1.4 * cell, 4);
  await swipe(page, 110, 100, 0, 6 * cell);
  const played = await recording(page);
  assert.equal(keysPlayed(played), 'left left left right space');
  assert.deepEqual(await page.locator('#screen').boundingBox(), box, 'the picture moved');
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]), [0, 0, 1]);
  assert.equal(await page.evaluate(() => window.shifts || 0), 0, 'a layout shift');
  await tapKey(page, 'esc');
  await tapKey(page, 'q');
  await page.waitForFunction(() => window.gamePage.ended);
  sameScreen(nativeRun('zunbo', await recording(page)).screen, await screenMemory(page), 'the native replay');
  await page.done();
});

test('held upright, zunbo\'s well shows at 9 css px a block or more; the whole screen is a tap away', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK, UPRIGHT);
  const stage = await page.locator('#stage').boundingBox();
  const well = async () => {
    const box = await page.locator('#screen').boundingBox();
    const scale = box.width / 640;
    return { block: 9 * scale, left: box.x + 64 * scale, right: box.x + 164 * scale, top: box.y + 20 * scale,
             bottom: box.y + 220 * scale, box };
  };
  const large = await well();
  assert.ok(large.block >= 9, `a block is ${large.block} css px`);
  assert.ok(large.left >= stage.x && large.right <= stage.x + stage.width && large.top >= stage.y &&
            large.bottom <= stage.y + stage.height, 'the well is cut');
  await page.tap('#whole-screen');
  const whole = (await well()).box;
  assert.ok(whole.x >= stage.x && whole.x + whole.width <= stage.x + stage.width, 'the whole screen is cut');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys left the game');
  await page.tap('#whole-screen');
  assert.deepEqual((await well()).box, large.box);
  await page.done();
});

test('Share leaves the game paused, the keys on it, and nothing moves; the next key goes on', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK, { viewport: { width: 1400, height: 900 } });
  await watchShifts(page);
  const box = await page.locator('#screen').boundingBox();
  await page.click('#share');
  await page.waitForSelector('#share-note:not([hidden])');
  assert.ok(await page.evaluate(() => window.gamePage.paused), 'the game goes on');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await screenChanges(page, 1500), false, 'the piece falls on');
  assert.deepEqual(await page.locator('#screen').boundingBox(), box, 'the picture moved');
  assert.equal(await page.evaluate(() => window.shifts || 0), 0, 'a layout shift');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => window.gamePage.paused), false);
  assert.ok(await page.locator('#share-note').isHidden());
  await page.keyboard.press('ArrowLeft');
  await settle(page);
  assert.equal(keysPlayed(await recording(page)), 'left');
  await page.done();
});
