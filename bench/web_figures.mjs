// The page's figures in the system's Chromium (headless), and the same for
// the plain JavaScript reference page: bytes to the first frame, load to
// first frame, key to the frame that shows it, CPU while waiting and while a
// piece falls, zunbo's pace. Run by bench/web_figures.sh.
//   node web_figures.mjs SITE_DIR PLAIN_DIR
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser, settle, waitForFrame } from '../tests/web/page_driver.mjs';
import { serve } from '../web/serve.mjs';

const [siteDir, plainDir] = process.argv.slice(2).map((dir) => resolve(dir));
const session = await openBrowser(siteDir);
const plain = await serve(plainDir);
// Playwright starts the browser from this process: its processes are ours below us.
const browserPid = process.pid;
const ticksPerSecond = 100;  // the kernel's clock ticks in /proc stat

// CPU seconds used so far by every process under this one: the browser's.
function browserCpu() {
  const parent = {}, cpu = {};
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name))
      continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent[name] = fields[1];
      cpu[name] = (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  for (const pid of Object.keys(cpu)) {
    if (pid === String(browserPid))
      continue;
    for (let at = pid; at && at !== '0' && at !== '1'; at = parent[at])
      if (at === String(browserPid)) {
        total += cpu[pid];
        break;
      }
  }
  return total;
}

// Past the first seconds, in which the browser still compiles the module's
// hot code for speed; also the page's sleeps a second over the same time.
async function cpuShare(page, seconds, warmUp = 1) {
  await page.waitForTimeout(warmUp * 1000);
  const before = browserCpu(), start = Date.now();
  const sleepsBefore = await page.evaluate(() => window.figureSleeps || 0);
  await page.waitForTimeout(seconds * 1000);
  const sleeps = await page.evaluate(() => window.figureSleeps || 0) - sleepsBefore;
  const elapsed = (Date.now() - start) / 1000;
  return { cpu: (browserCpu() - before) / elapsed * 100, wakes: sleeps / elapsed };
}

// Counts the game's sleeps, each a wake-up of the page.
async function countSleeps(page) {
  await page.evaluate(() => {
    window.figureSleeps = 0;
    const sleep = Module.webSleep;
    Module.webSleep = function (ms) { window.figureSleeps += 1; return sleep(ms); };
  });
}

// Frames timed inside the page: each key's event time, and each frame's
// time with the well's pixels, for the pace.
async function instrument(page) {
  await page.evaluate(() => {
    const timing = window.figureTiming = { keys: [], frames: [] };
    document.addEventListener('keydown', (event) => timing.keys.push(event.timeStamp), true);
    const put = Module.webPutPicture;
    Module.webPutPicture = function (bytes) {
      put(bytes);
      const well = [];
      for (let y = 0; y < 240; ++y)
        for (let x = 64; x < 168; ++x)
          well.push(bytes[(y * 640 + x) * 4]);
      timing.frames.push({ at: performance.now(), well: well.join('') });
    };
  });
}

// Each key's time to the first frame drawn after it.
function keyToFrame(timing) {
  const times = [];
  let next = 0;
  for (const key of timing.keys) {
    while (next < timing.frames.length && timing.frames[next].at < key)
      ++next;
    if (next < timing.frames.length)
      times.push(timing.frames[next].at - key);
  }
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The bytes gzipped of the files a page fetched before its first frame.
const gzipped = {};
function gzippedSize(dir, path) {
  const file = join(dir, path === '/' ? 'index.html' : path);
  if (!(file in gzipped))
    gzipped[file] = gzipSync(readFileSync(file), { level: 9 }).length;
  return gzipped[file];
}
async function fetchedBeforeFirstFrame(page) {
  return page.evaluate(() => {
    const first = window.gamePage.firstFrameAt;
    const paths = [new URL(location.href).pathname];
    for (const entry of performance.getEntriesByType('resource'))
      if (entry.startTime < first)
        paths.push(new URL(entry.name).pathname);
    return paths;
  });
}
const sum = (dir, paths) => paths.reduce((total, path) => total + gzippedSize(dir, path), 0);

// Loads a page afresh each time: the load to the first frame, and what it fetched.
async function loads(url, times = 7) {
  const at = [];
  let paths = [];
  for (let i = 0; i < times; ++i) {
    const page = await session.browser.newPage();
    await page.goto(url);
    await waitForFrame(page);
    at.push(await page.evaluate(() => window.gamePage.firstFrameAt));
    paths = await fetchedBeforeFirstFrame(page);
    await page.close();
  }
  return { load: median(at), paths };
}

const ours = {}, theirs = {};

// The browser alone, on the chooser, for reference.
{
  const page = await session.browser.newPage();
  await page.goto(session.url);
  ours.chooser = (await cpuShare(page, 5)).cpu;
  await page.close();
}

// Bytes and load: pokuro first, then what zunbo adds when the files both
// games share are in the browser's cache (and the other way about).
{
  const pokuro = await loads(`${session.url}?game=pokuro&time=4711`);
  const zunbo = await loads(`${session.url}?game=zunbo&time=77`, 3);
  ours.load = pokuro.load;
  ours.firstVisit = sum(siteDir, pokuro.paths);
  ours.firstVisitZunbo = sum(siteDir, zunbo.paths);
  ours.secondZunbo = sum(siteDir, zunbo.paths.filter((path) => !pokuro.paths.includes(path)));
  ours.secondPokuro = sum(siteDir, pokuro.paths.filter((path) => !zunbo.paths.includes(path)));
  ours.firstFiles = pokuro.paths.join(' ');
  ours.all = readdirSync(siteDir, { recursive: true })
    .filter((name) => statSync(join(siteDir, name)).isFile())
    .reduce((total, name) => total + gzippedSize(siteDir, name), 0);
  const reference = await loads(`${plain.url}?idle`);
  theirs.load = reference.load;
  theirs.firstVisit = sum(plainDir, reference.paths);
}

// Keys in pokuro: the cursor moves with each. Then pokuro waiting.
{
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  await settle(page);
  await countSleeps(page);
  await instrument(page);
  for (let i = 0; i < 500; ++i) {
    await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await page.waitForTimeout(40 + (i * 7) % 23);
  }
  await settle(page);
  ours.drawn = keyToFrame(await page.evaluate(() => window.figureTiming));
  ours.idle = await cpuShare(page, 10, 3);
  await page.close();
}

// Taps on pokuro's touch keys, on an emulated phone: each tap's pointer
// event to the frame that shows the cursor moved.
{
  const phone = await session.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await phone.newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  await page.waitForSelector('.touch-keys button[data-key="right"]');
  await settle(page);
  await instrument(page);
  // The event's own time stamp, and the moment the page's handler ran: the
  // emulated touch path spends most of the time before the handler.
  await page.evaluate(() => {
    window.figureTiming.handled = [];
    document.addEventListener('pointerdown', (event) => {
      window.figureTiming.keys.push(event.timeStamp);
      window.figureTiming.handled.push(performance.now());
    }, true);
  });
  const centre = async (key) => {
    const box = await page.locator(`.touch-keys button[data-key="${key}"]`).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const right = await centre('right'), left = await centre('left');
  for (let i = 0; i < 200; ++i) {
    await page.touchscreen.tap(...(i % 2 ? left : right));
    await page.waitForTimeout(40 + (i * 7) % 23);
  }
  await settle(page);
  const tapTiming = await page.evaluate(() => window.figureTiming);
  ours.tapped = keyToFrame(tapTiming);
  ours.tapHandled = keyToFrame({ keys: tapTiming.handled, frames: tapTiming.frames });
  await phone.close();
}

// zunbo: keys that move the falling piece, then the piece falling alone:
// CPU, wake-ups, and the pace from the moments the well changes (one fall
// step every 6000 passes at the start).
{
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=zunbo&time=77`);
  await waitForFrame(page);
  await countSleeps(page);
  await instrument(page);
  for (let i = 0; i < 200; ++i) {
    await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await page.waitForTimeout(40 + (i * 7) % 23);
  }
  ours.drawn = ours.drawn.concat(keyToFrame(await page.evaluate(() => window.figureTiming)));
  await page.close();
}
{
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=zunbo&time=77`);
  await waitForFrame(page);
  await countSleeps(page);
  await instrument(page);
  ours.falling = await cpuShare(page, 10, 3);
  await page.waitForTimeout(5000);
  const frames = await page.evaluate(() => window.figureTiming.frames);
  // From the third step on: the first ones come before the page has found the beat.
  const steps = [];
  for (let i = 1; i < frames.length; ++i)
    if (frames[i].well !== frames[i - 1].well)
      steps.push(frames[i].at);
  steps.splice(0, 2);
  // The steps' least-squares spacing, so that no one frame's lateness decides it.
  ours.paceSeconds = steps.length > 2 ? (steps[steps.length - 1] - steps[0]) / 1000 : 0;
  const n = steps.length, meanIndex = (n - 1) / 2, meanAt = steps.reduce((a, b) => a + b, 0) / n;
  let across = 0, square = 0;
  steps.forEach((at, i) => { across += (i - meanIndex) * (at - meanAt); square += (i - meanIndex) ** 2; });
  ours.pace = n > 2 ? 6000 / (across / square / 1000) : 0;
  ours.paceSteps = steps.length;
  await page.close();
}

// The plain page: waiting at its start screen, then a piece falling.
for (const [what, query] of [['idle', '?idle'], ['falling', '']]) {
  const page = await session.browser.newPage();
  await page.goto(plain.url + query);
  await page.waitForFunction(() => window.gamePage.frames > 0);
  theirs[what] = await cpuShare(page, 10, 3);
  await page.close();
}
await session.close();
plain.server.close();

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const pct = (share) => `${share.cpu.toFixed(2)} % (${share.wakes.toFixed(1)} wake-ups/s)`;
const rows = [
  ['bytes gzipped to the first frame, first visit', `${kb(ours.firstVisit)} (pokuro), ${kb(ours.firstVisitZunbo)} (zunbo)`, kb(theirs.firstVisit), '≤ 150 KB'],
  ['bytes gzipped more for the second game', `${kb(ours.secondZunbo)} (zunbo after pokuro), ${kb(ours.secondPokuro)} (pokuro after zunbo)`, '', '≤ 60 KB'],
  ['the whole site gzipped (both games, the whole font ROM)', kb(ours.all), '', ''],
  ['load to first frame (median of 7)', `${ours.load.toFixed(1)} ms`, `${theirs.load.toFixed(1)} ms`, '< 100 ms'],
  ['key event to the frame that shows it', `median ${median(ours.drawn).toFixed(1)} ms, worst ${Math.max(...ours.drawn).toFixed(1)} ms over ${ours.drawn.length} keys`, '', 'worst < 17 ms'],
  ['touch key tap to the frame that shows it (emulated phone, pokuro)', `median ${median(ours.tapped).toFixed(1)} ms, worst ${Math.max(...ours.tapped).toFixed(1)} ms over ${ours.tapped.length} taps; from the page's handler median ${median(ours.tapHandled).toFixed(1)} ms, worst ${Math.max(...ours.tapHandled).toFixed(1)} ms`, '', 'worst < 17 ms'],
  ['CPU, whole browser, the chooser alone', `${ours.chooser.toFixed(2)} %`, '', ''],
  ['CPU, whole browser, waiting for a key', `${pct(ours.idle)} (pokuro)`, pct(theirs.idle), '< 0.3 %'],
  ['CPU, whole browser, a piece falling', `${pct(ours.falling)} (zunbo)`, pct(theirs.falling), '< 1.5 %'],
  ['passes per second, from zunbo\'s falls', `${ours.pace.toFixed(1)} over ${ours.paceSeconds.toFixed(1)} s (${((ours.pace - 6000) / 60).toFixed(3)} % off 6000)`, '', 'within 0.5 %'],
];
console.log('| what | the games\' page | plain JavaScript page | goal |');
console.log('|---|---|---|---|');
for (const row of rows)
  console.log(`| ${row.join(' | ')} |`);
console.log(`\nfetched before pokuro's first frame: ${ours.firstFiles}`);
