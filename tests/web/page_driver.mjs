// What the browser tests and the measuring script share: the system's
// Chromium driven through Playwright, the page served on 127.0.0.1, and the
// page's screen memory and canvas read from inside it.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

// A fresh folder under parent for a native run, with the tile files built beside the programs.
export function nativeFolder(nativeDir, parent, prefix) {
  const dir = mkdtempSync(join(parent, prefix + '.'));
  for (const name of readdirSync(nativeDir).filter((name) => name.endsWith('.bf4')))
    copyFileSync(join(nativeDir, name), join(dir, name));
  return dir;
}

// Runs the native program on a key script in a fresh folder under parent;
// its screen dump, and its recording when asked for one.
export function runNative(nativeDir, parent, game, script, { clock, record } = {}) {
  const dir = nativeFolder(nativeDir, parent, game);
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

// Counts the page's layout shifts into window.shifts, as the browser scores
// them: a shift just after the user's own input is not one.
export const watchShifts = (page) => page.evaluate(() => new PerformanceObserver((list) => {
  window.shifts = (window.shifts || 0) +
    list.getEntries().reduce((sum, entry) => sum + (entry.hadRecentInput ? 0 : entry.value), 0);
}).observe({ type: 'layout-shift', buffered: true }));

// Two screen memories alike, or where the first difference is.
export function sameScreen(actual, expected, what) {
  let differ = 0, first = -1;
  for (let i = 0; i < expected.length; ++i)
    if (actual[i] !== expected[i]) {
      differ += 1;
      if (first < 0)
        first = i;
    }
  assert.equal(differ, 0, `${what}: ${differ} bytes differ, the first at row ${first >> 8}, byte ${first & 255}`);
}

export async function openBrowser(siteDir) {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  // Chromium refuses its sandbox to root.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath, args });
  const { server, url } = await serve(siteDir);
  return {
    browser, url,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

export async function waitForFrame(page, timeout = 15000) {
  await page.waitForFunction(() => window.gamePage && window.gamePage.frames > 0, null, { timeout });
}

export async function screenMemory(page) {
  return Buffer.from(await page.evaluate(() => Array.from(Module.webScreen())));
}

// Whether screen memory changes within the given milliseconds.
export async function screenChanges(page, within) {
  const before = await screenMemory(page);
  const until = Date.now() + within;
  while (Date.now() < until) {
    await page.waitForTimeout(50);
    if (!before.equals(await screenMemory(page)))
      return true;
  }
  return false;
}

// Waits until the keys are taken and nothing has been drawn for quiet ms.
export async function settle(page, quiet = 150) {
  await page.waitForFunction((quietMs) => {
    const state = window.gamePage;
    return state.keys.length === 0 && performance.now() - (state.lastFrameAt || 0) > quietMs;
  }, quiet, { timeout: 15000, polling: 20 });
}

// Empty when the canvas shows screen memory: each of the four shades one
// colour of its own, shade 0 the lightest; else what is wrong.
export async function canvasFault(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    if (canvas.width !== 640 || canvas.height !== 240)
      return `canvas is ${canvas.width} x ${canvas.height}`;
    const pixels = canvas.getContext('2d').getImageData(0, 0, 640, 240).data;
    const screen = Module.webScreen();
    const colour = [undefined, undefined, undefined, undefined];
    for (let y = 0; y < 240; ++y)
      for (let x = 0; x < 640; ++x) {
        const shade = (screen[y * 256 + (x >> 2)] >> ((x & 3) * 2)) & 3;
        const at = (y * 640 + x) * 4;
        const rgb = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
        if (colour[shade] === undefined)
          colour[shade] = rgb;
        else if (colour[shade] !== rgb)
          return `pixel ${x},${y} of shade ${shade} is #${rgb.toString(16)}, not #${colour[shade].toString(16)}`;
      }
    const seen = colour.filter((c) => c !== undefined);
    if (new Set(seen).size !== seen.length)
      return 'two shades share a colour';
    return '';
  });
}
