// The page in the system's Chromium, checked against the native programs:
// the same clock and keys must give the same screen memory, and the canvas
// must show that memory.
//   node browser_test.mjs SITE_DIR NATIVE_BUILD_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { canvasFault, nativeFolder, openBrowser, sameScreen, screenChanges, screenMemory, settle, waitForFrame } from './page_driver.mjs';

const [siteDir, nativeDir] = process.argv.slice(2).map((dir) => resolve(dir));
const POKURO_CLOCK = 4711;
const ZUNBO_CLOCK = 77;
const session = await openBrowser(siteDir);
const scratch = mkdtempSync(join(tmpdir(), 'webtest.'));
after(async () => {
  await session.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The native program's screen memory at the end of a key script.
function nativeScreen(game, keys, clock, files = {}, args = []) {
  const dir = nativeFolder(nativeDir, scratch, game);
  for (const [name, bytes] of Object.entries(files))
    writeFileSync(join(dir, name), bytes);
  writeFileSync(join(dir, 'keys'), keys.map((key) => key + '\n').join(''));
  const env = { ...process.env, MG_DISPLAY: 'none', MG_KEYS: 'keys', MG_TIME: String(clock),
                MG_SCREEN_DUMP: 'screen' };
  const run = spawnSync(join(nativeDir, game), args, { cwd: dir, env });
  assert.ok(run.status === 3 || run.status === 0, `native ${game} ended with ${run.status}`);
  return readFileSync(join(dir, 'screen'));
}

async function openGame(game, clock, context) {
  const page = await (context || session.browser).newPage({ viewport: { width: 900, height: 400 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(`${session.url}?game=${game}&time=${clock}`);
  await waitForFrame(page);
  return page;
}

async function press(page, keys) {
  for (const key of keys)
    await page.keyboard.press(key);
  await settle(page);
}

const SCRIPT_NAMES = { ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
                       Escape: 'esc', ' ': 'space', Space: 'space' };

test('pokuro: title, a cursor that moved, the Esc menu, Q quits', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK);
  await settle(page);
  sameScreen(await screenMemory(page), nativeScreen('pokuro', [], POKURO_CLOCK), 'title screen');
  assert.equal(await canvasFault(page), '');

  const steps = [['ArrowRight', 'ArrowRight', 'ArrowDown'], ['Escape']];
  const script = [];
  for (const keys of steps) {
    await press(page, keys);
    script.push(...keys.map((key) => SCRIPT_NAMES[key]));
    sameScreen(await screenMemory(page), nativeScreen('pokuro', script, POKURO_CLOCK), script.join(' '));
    assert.equal(await canvasFault(page), '');
  }
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the arrow keys scrolled the page');

  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.gamePage.status), 0);
  sameScreen(await screenMemory(page), nativeScreen('pokuro', [...script, 'q'], POKURO_CLOCK), 'after Q');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The second font ROM file comes after the first frame, and no screen of
// the games needs it: held back, each game shows its first screen and plays
// on (pokuro's Esc menu the native one, zunbo's pieces falling).
test('the games draw their screens without the second font file', async () => {
  for (const game of ['pokuro', 'zunbo']) {
    const context = await session.browser.newContext();
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    await context.route('**/font-rest.rom', async (route) => {
      await released;
      await route.continue().catch(() => {});
    });
    if (game === 'pokuro') {
      const page = await openGame(game, POKURO_CLOCK, context);
      await settle(page);
      sameScreen(await screenMemory(page), nativeScreen(game, [], POKURO_CLOCK), 'pokuro: first screen');
      await press(page, ['Escape']);
      sameScreen(await screenMemory(page), nativeScreen(game, ['esc'], POKURO_CLOCK), 'pokuro: the Esc menu');
      assert.deepEqual(page.errors, []);
    } else {
      const page = await openGame(game, ZUNBO_CLOCK, context);
      assert.ok(await screenChanges(page, 3000), 'no piece fell');
      assert.deepEqual(page.errors, []);
    }
    release();
    await context.close();
  }
});

test('zunbo: a piece falls, the Esc menu waits, a pause holds the game', async () => {
  const page = await openGame('zunbo', ZUNBO_CLOCK);
  assert.ok(await screenChanges(page, 3000), 'no piece fell');
  assert.equal(await canvasFault(page), '');

  await press(page, ['Escape']);
  assert.ok(!(await screenChanges(page, 600)), 'the game went on under the Esc menu');
  await press(page, ['c']);  // any other key carries on
  assert.ok(await screenChanges(page, 3000), 'the game did not carry on');

  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await page.isVisible('#paused'), true);
  assert.ok(!(await screenChanges(page, 1500)), 'the game went on while paused');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  assert.equal(await page.isVisible('#paused'), false);
  assert.ok(await screenChanges(page, 3000), 'the game did not go on after the pause');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The score file as the page keeps it in the browser's storage.
async function savedFile(page, name) {
  return page.evaluate((path) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }), '/save/' + name);
}

test('zunbo: a record survives a reload and a closed tab', async () => {
  const context = await session.browser.newContext();
  let page = await openGame('zunbo', ZUNBO_CLOCK, context);
  for (let i = 0; i < 80; ++i) {  // hard drops until the well is full
    await page.keyboard.press('Space');
    await page.waitForTimeout(15);
  }
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.gamePage.ended && !pageRecords.saving(), null, { timeout: 5000 });
  const record = await savedFile(page, 'zunbo.scr');
  assert.ok(record && record.length === 2 && (record[0] | record[1] << 8) > 0, `record ${record}`);
  await page.close();

  page = await openGame('zunbo', ZUNBO_CLOCK, context);
  await page.waitForTimeout(100);
  const shown = await screenMemory(page);
  const expected = nativeScreen('zunbo', ['wait 1'], ZUNBO_CLOCK, { 'zunbo.scr': Buffer.from(record) });
  // The record's line of the title, right of the well.
  for (let row = 160; row < 176; ++row)
    sameScreen(shown.subarray(row * 256 + 80, row * 256 + 160),
               expected.subarray(row * 256 + 80, row * 256 + 160), `HiScore row ${row}`);
  await page.close();
  await context.close();
});

test('pokuro: a tile file of the player\'s own, loaded from disk', async () => {
  // The built tiles with their darkest shade one lighter: other pictures, the same kinds.
  const dir = mkdtempSync(join(scratch, 'tiles.'));
  const art = readFileSync(new URL('../../assets/pokuro_tiles.txt', import.meta.url), 'utf8');
  const lines = art.split('\n').map((line) => (line.startsWith(';') ? line : line.replaceAll('#', '+')));
  writeFileSync(join(dir, 'art.txt'), lines.join('\n'));
  const made = spawnSync(join(nativeDir, 'tools', 'tilegen'), [join(dir, 'art.txt'), join(dir, 'mine.bf4')]);
  assert.equal(made.status, 0, String(made.stderr));

  const page = await openGame('pokuro', POKURO_CLOCK);
  // The page starts again with it.
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#tile-file', join(dir, 'mine.bf4'))]);
  await waitForFrame(page);
  await settle(page);
  assert.equal(await page.inputValue('#tiles'), 'own');
  const expected = nativeScreen('pokuro', [], POKURO_CLOCK, { 'pokuro.bf4': readFileSync(join(dir, 'mine.bf4')) });
  sameScreen(await screenMemory(page), expected, 'title with the own tiles');
  assert.notDeepEqual(expected, nativeScreen('pokuro', [], POKURO_CLOCK), 'the own tiles look the same');

  // A link made with them carries them: a fresh browser replays it the same.
  await press(page, ['ArrowRight', 'ArrowDown', 'Space']);
  const played = await screenMemory(page);
  await page.click('#share');
  await page.waitForSelector('#share-note:not([hidden])');
  const address = new URL(await page.inputValue('#share-link'));
  assert.equal(address.searchParams.get('tiles'), 'own');
  assert.ok(address.searchParams.get('tileset').length < 600, 'the tile file takes much of the link');
  assert.ok(await page.locator('#share-own').isVisible());
  const fresh = await session.browser.newContext();
  const replay = await fresh.newPage();
  await replay.goto(address.href);
  await replay.waitForFunction(() => window.gamePage.ended, null, { timeout: 30000 });
  sameScreen(await screenMemory(replay), played, 'the link\'s replay in a fresh browser');
  assert.ok(await replay.locator('#page-note').isHidden(), await replay.textContent('#page-note'));
  assert.equal(await replay.evaluate(() => sessionStorage.length + localStorage.length), 0,
               'the link\'s tiles were kept');
  await fresh.close();
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('pokuro: a tile file the page cannot use says why', async () => {
  const dir = mkdtempSync(join(scratch, 'few.'));
  const four = Buffer.alloc(10 + 4 * 64);
  Buffer.from([0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 4, 0]).copy(four);
  writeFileSync(join(dir, 'four.bf4'), four);
  const page = await openGame('pokuro', POKURO_CLOCK);
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#tile-file', join(dir, 'four.bf4'))]);
  await page.waitForFunction(() => window.gamePage && window.gamePage.ended);
  assert.match(await page.locator('#ended').textContent(),
               /Your tile file could not be used \(pokuro needs five 16 x 16 tiles; this one has 4\)/);
  await page.close();
});

test('the chooser shows each tile set as a picture of its tiles, which chooses it', async () => {
  const page = await session.browser.newPage({ viewport: { width: 900, height: 600 } });
  await page.goto(session.url);
  const pictures = await page.locator('#tile-pictures .tile-set').evaluateAll((buttons) => buttons.map((button) => {
    const image = button.querySelector('img');
    return { set: button.dataset.set, loaded: image.complete && image.naturalWidth === 80 && image.naturalHeight === 16,
             pressed: button.getAttribute('aria-pressed') };
  }));
  assert.deepEqual(pictures.map((picture) => picture.set),
                   await page.locator('#tiles option').evaluateAll((options) =>
                     options.map((option) => option.value).filter((value) => value !== 'own')));
  assert.ok(pictures.every((picture) => picture.loaded), JSON.stringify(pictures));
  assert.deepEqual(pictures.map((picture) => picture.pressed), ['true', 'false', 'false']);
  await page.click('#tile-pictures [data-set="dice"]');
  assert.equal(await page.inputValue('#tiles'), 'dice');
  assert.equal(await page.getAttribute('#tile-pictures [data-set="dice"]', 'aria-pressed'), 'true');
  await page.goto(`${session.url}?game=pokuro&time=${POKURO_CLOCK}`);
  await waitForFrame(page);
  await settle(page);
  sameScreen(await screenMemory(page), nativeScreen('pokuro', [], POKURO_CLOCK, {}, ['dice']), 'title with dice');
  assert.ok(await page.locator('#tile-pictures').isHidden(), 'the pictures take room from the game');
  await page.close();
});

test('pokuro: a built-in tile set chosen on the page', async () => {
  const page = await openGame('pokuro', POKURO_CLOCK);
  await Promise.all([page.waitForEvent('load'), page.selectOption('#tiles', 'dice')]);
  await waitForFrame(page);
  await settle(page);
  sameScreen(await screenMemory(page), nativeScreen('pokuro', [], POKURO_CLOCK, {}, ['dice']), 'title with dice');
  await Promise.all([page.waitForEvent('load'), page.selectOption('#tiles', 'pokuro')]);
  await waitForFrame(page);
  await settle(page);
  sameScreen(await screenMemory(page), nativeScreen('pokuro', [], POKURO_CLOCK), 'title with the standard set');
  assert.deepEqual(page.errors, []);
  await page.close();
});
