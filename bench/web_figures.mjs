// The page's figures in the system's Chromium (headless), each beside its
// peers' from the same run: a falling-block game from the registry and a
// minimal page that only paints a canvas (bench/web_peers/). Bytes to the
// first frame, load to the first frame, key to the changed frame, CPU on a
// still game and while a piece falls, zunbo's pace. Run by bench/web_figures.sh.
// Given an earlier build's site too, its loads are interleaved with this
// one's, and its bytes and first frames shown beside.
//   node web_figures.mjs SITE_DIR PEERS_DIR [EARLIER_SITE_DIR]
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser } from '../tests/web/page_driver.mjs';
import { serve } from '../web/serve.mjs';

const [siteDir, peersDir, earlierDir] = process.argv.slice(2).map((dir) => resolve(dir));
// The page is driven in the tests' build of the site (SITE_DIR_test/, beside
// it), whose page lets its state be read (window.gamePage); the loads, and
// so the bytes, are those of the players' site.
const session = await openBrowser(existsSync(siteDir + '_test') ? siteDir + '_test' : siteDir);
const players = await serve(siteDir);
const earlier = earlierDir ? await serve(earlierDir) : null;
const peers = await serve(peersDir);
// Playwright starts the browser from this process: its processes are ours below us.
const browserPid = process.pid;
// CPU seconds used so far by every process under this one, the browser's:
// each thread's time on a core, which the kernel keeps in nanoseconds.
function browserCpu() {
  const parent = {}, cpu = {};
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name))
      continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parent[name] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      let ns = 0;
      for (const task of readdirSync(`/proc/${name}/task`))
        ns += Number(readFileSync(`/proc/${name}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      cpu[name] = ns / 1e9;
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
// hot code and sets the page up; the median of windows of a few seconds, as
// the browser's own house-keeping comes in bursts now and then; also the
// page's sleeps a second over the same time.
const CPU_WINDOW_S = 3;
async function cpuShare(page, seconds, warmUp = 1) {
  await page.waitForTimeout(warmUp * 1000);
  const sleepsBefore = await page.evaluate(() => window.figureSleeps || 0), start = Date.now();
  const shares = [];
  for (let left = seconds; left > 0; left -= CPU_WINDOW_S) {
    const before = browserCpu(), from = Date.now();
    await page.waitForTimeout(CPU_WINDOW_S * 1000);
    shares.push((browserCpu() - before) / ((Date.now() - from) / 1000) * 100);
  }
  const sleeps = await page.evaluate(() => window.figureSleeps || 0) - sleepsBefore;
  return { cpu: median(shares), wakes: sleeps / ((Date.now() - start) / 1000) };
}

// What the measuring script watches in every page, from outside it (the
// players' page has no hook of its own): each picture put on a canvas, with
// the well's pixels when asked for (the pace), each key's and each tap's
// event time, and when the tap's handlers ran. A page that draws no canvas
// (react-tetris) adds its own frames.
function watchFrames() {
  const figures = window.figures = { frames: [], keys: [], handled: [], well: false };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    const frame = { at: performance.now() };
    if (figures.well) {
      const well = [];
      for (let y = 0; y < 240; ++y)
        for (let x = 64; x < 168; ++x)
          well.push(image.data[(y * 640 + x) * 4]);
      frame.well = well.join('');
    }
    figures.frames.push(frame);
  };
  document.addEventListener('keydown', (event) => figures.keys.push(event.timeStamp), true);
  document.addEventListener('pointerdown', (event) => {
    figures.keys.push(event.timeStamp);
    figures.handled.push(performance.now());
  }, true);
}

// A page of its own (a fresh context, so a first visit), watched.
async function newPage(context = null) {
  const page = context ? await context.newPage() : await session.browser.newPage();
  await page.addInitScript(watchFrames);
  return page;
}

async function waitForFrame(page, timeout = 15000) {
  await page.waitForFunction(() => window.figures.frames.length > 0, null, { timeout });
}

// Waits until nothing has been drawn for quiet ms, then forgets the frames
// and keys so far.
async function settle(page, quiet = 150) {
  await page.waitForFunction((quietMs) => {
    const frames = window.figures.frames;
    return frames.length && performance.now() - frames[frames.length - 1].at > quietMs;
  }, quiet, { timeout: 15000, polling: 20 });
  await page.evaluate(() => Object.assign(window.figures, { frames: [], keys: [], handled: [] }));
}

// Counts the game's sleeps, each a wake-up of the page.
async function countSleeps(page) {
  await page.evaluate(() => {
    window.figureSleeps = 0;
    const sleep = Module.webSleep;
    Module.webSleep = function (ms) { window.figureSleeps += 1; return sleep(ms); };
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

// count presses, by give(page, i), at 40 to 62 ms apart as a player's
// come (never in step with the page's frames); then what the page saw,
// once the last one's frame has had time to come.
async function alternate(page, count, give) {
  for (let i = 0; i < count; ++i) {
    await give(page, i);
    await page.waitForTimeout(40 + (i * 7) % 23);
  }
  await page.waitForTimeout(300);
  return page.evaluate(() => window.figures);
}
const arrows = (page, i) => page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');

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
    const first = window.figures.frames[0].at;
    const paths = [new URL(location.href).pathname];
    for (const entry of performance.getEntriesByType('resource'))
      if (entry.startTime < first)
        paths.push(new URL(entry.name).pathname);
    return paths;
  });
}
const sum = (dir, paths) => paths.filter((path) => path === '/' || existsSync(join(dir, path)))
  .reduce((total, path) => total + gzippedSize(dir, path), 0);

// One load of a page in a fresh context (a first visit): its load to the
// first frame, what it fetched before it, and what its service worker did
// (sw.js itself and the worker's fetches, each with when it started).
async function load(url) {
  const context = await session.browser.newContext();
  // Each request with when it reached us, for those the browser gives no
  // timing of (-1, some of the worker's), which would read as long before.
  const requests = [];
  context.on('request', (request) => requests.push({ request, at: Date.now() }));
  const page = await newPage(context);
  await page.goto(url);
  await waitForFrame(page);
  const { at, origin } = await page.evaluate(() => ({ at: window.figures.frames[0].at, origin: performance.timeOrigin }));
  const paths = await fetchedBeforeFirstFrame(page);
  await page.waitForTimeout(500);   // the worker, when it comes after the first frame, has started by then
  const worker = requests.filter(({ request }) => request.serviceWorker() || new URL(request.url()).pathname === '/sw.js')
    .map(({ request, at: seen }) => ({ path: new URL(request.url()).pathname,
                                      after: (request.timing().startTime >= 0 ? request.timing().startTime : seen) - (origin + at) }));
  await context.close();
  return { at, paths, worker };
}

// Each page loaded afresh in turn, times over, so that the machine's load
// falls on all alike: the median load to the first frame, and the files.
async function loads(urls, times = 9) {
  const got = urls.map(() => ({ at: [], paths: [], worker: [] }));
  for (let i = 0; i < times; ++i)
    for (let u = 0; u < urls.length; ++u) {
      const one = await load(urls[u]);
      got[u].at.push(one.at);
      got[u].paths = one.paths;
      got[u].worker = one.worker;
    }
  return got.map((one) => ({ load: median(one.at), paths: one.paths, worker: one.worker }));
}

// The service worker's part of a first visit: what it fetched before the
// first frame (sw.js among it), and how long after the frame it started.
function workerFigures(dir, worker) {
  const early = worker.filter((fetched) => fetched.after < 0).map((fetched) => fetched.path);
  const first = worker.length ? Math.min(...worker.map((fetched) => fetched.after)) : null;
  return { earlyBytes: sum(dir, early), earlyFiles: early.length, startsAfter: first, files: worker.length };
}

const ours = {}, theirs = {}, minimal = {};

// The browser alone, on the chooser, for reference.
{
  const page = await newPage();
  await page.goto(session.url);
  ours.chooser = (await cpuShare(page, 5)).cpu;
  await page.close();
}

// Bytes and load: each game on a first visit, then what the second game
// adds when the files both share are in the browser's cache (either way
// about); the minimal page and the registry game beside them.
{
  const urls = [`${players.url}?game=pokuro&time=4711`, `${players.url}?game=zunbo&time=77`,
                `${peers.url}minimal.html`, `${peers.url}blocks.html`];
  if (earlier)
    urls.push(`${earlier.url}?game=pokuro&time=4711`, `${earlier.url}?game=zunbo&time=77`);
  const [pokuro, zunbo, least, game, earlierPokuro, earlierZunbo] = await loads(urls);
  ours.worker = workerFigures(siteDir, zunbo.worker);
  if (earlier) {
    ours.earlier = { load: earlierPokuro.load, loadZunbo: earlierZunbo.load,
                     firstVisit: sum(earlierDir, earlierPokuro.paths), firstVisitZunbo: sum(earlierDir, earlierZunbo.paths),
                     worker: workerFigures(earlierDir, earlierZunbo.worker) };
  }
  ours.load = pokuro.load;
  ours.loadZunbo = zunbo.load;
  ours.firstVisit = sum(siteDir, pokuro.paths);
  ours.firstVisitZunbo = sum(siteDir, zunbo.paths);
  ours.secondZunbo = sum(siteDir, zunbo.paths.filter((path) => !pokuro.paths.includes(path)));
  ours.secondPokuro = sum(siteDir, pokuro.paths.filter((path) => !zunbo.paths.includes(path)));
  ours.firstFiles = pokuro.paths.join(' ');
  ours.firstFilesZunbo = zunbo.paths.join(' ');
  ours.all = readdirSync(siteDir, { recursive: true })
    .filter((name) => statSync(join(siteDir, name)).isFile())
    .reduce((total, name) => total + gzippedSize(siteDir, name), 0);
  minimal.load = least.load;
  minimal.firstVisit = sum(peersDir, least.paths);
  theirs.load = game.load;
  theirs.firstVisit = sum(peersDir, game.paths);
}

// Keys in pokuro: the cursor moves with each. Then pokuro waiting.
{
  const page = await newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  await settle(page);
  await countSleeps(page);
  ours.drawn = keyToFrame(await alternate(page, 500, arrows));
  ours.idle = await cpuShare(page, 21, 5);
  await page.close();
}

// Taps on pokuro's touch keys, on an emulated phone: each tap's pointer
// event to the frame that shows the cursor moved.
{
  const phone = await session.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await newPage(phone);
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  await page.waitForSelector('.touch-keys button[data-key="right"]');
  // Each tap's event time stamp, and the moment the page's handlers ran: the
  // emulated touch path spends most of the time before them.
  await settle(page);
  const centre = async (key) => {
    const box = await page.locator(`.touch-keys button[data-key="${key}"]`).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const right = await centre('right'), left = await centre('left');
  const tapTiming = await alternate(page, 200, (on, i) => on.touchscreen.tap(...(i % 2 ? left : right)));
  ours.tapped = keyToFrame(tapTiming);
  ours.tapHandled = keyToFrame({ keys: tapTiming.handled, frames: tapTiming.frames });
  await phone.close();
}

// zunbo: keys that move the falling piece, then the piece falling alone:
// CPU, wake-ups, and the pace from the moments the well changes (one fall
// step every 6000 passes at the start).
{
  const page = await newPage();
  await page.goto(`${session.url}?game=zunbo&time=77`);
  await waitForFrame(page);
  await settle(page, 20);
  ours.drawn = ours.drawn.concat(keyToFrame(await alternate(page, 200, arrows)));
  await page.close();
}
{
  const page = await newPage();
  await page.goto(`${session.url}?game=zunbo&time=77`);
  await waitForFrame(page);
  await countSleeps(page);
  await page.evaluate(() => { window.figures.well = true; });
  ours.falling = await cpuShare(page, 21, 5);
  await page.waitForTimeout(5000);
  const frames = (await page.evaluate(() => window.figures.frames)).filter((frame) => frame.well);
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

// The registry game: keys that move its piece, each to the change of its
// board; then paused (still), and a piece falling; the minimal page still,
// which is the browser's own floor.
{
  const page = await newPage();
  await page.goto(`${peers.url}blocks.html`);
  await waitForFrame(page);
  await settle(page, 20);
  theirs.drawn = keyToFrame(await alternate(page, 200, arrows));
  await page.close();
}
for (const [who, what, url] of [[theirs, 'idle', `${peers.url}blocks.html?still`],
                                [theirs, 'falling', `${peers.url}blocks.html`],
                                [minimal, 'idle', `${peers.url}minimal.html`]]) {
  const page = await newPage();
  await page.goto(url);
  await waitForFrame(page);
  who[what] = await cpuShare(page, 21, 5);
  await page.close();
}
await session.close();
players.server.close();
earlier?.server.close();
peers.server.close();

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (time) => `${time.toFixed(1)} ms`;
const times = (time) => `${(time / minimal.load).toFixed(2)}×`;
const pct = (share) => `${share.cpu.toFixed(2)} %`;
const wakes = (share) => `${pct(share)} (${share.wakes.toFixed(1)} wake-ups/s)`;
const workerShown = (worker) => `${worker.earlyFiles} files, ${kb(worker.earlyBytes)} before it; ` +
  (worker.startsAfter === null ? 'none at all' : `the first ${ms(worker.startsAfter)} after it, ${worker.files} files`);
const then = (text) => (ours.earlier ? `; the earlier build ${text(ours.earlier)}` : '');
const worst = (values) => `worst ${ms(Math.max(...values))}, median ${ms(median(values))} over ${values.length}`;
const rows = [
  ['bytes gzipped before the first frame, first visit', `${kb(ours.firstVisit)} (pokuro), ${kb(ours.firstVisitZunbo)} (zunbo)` +
   then((old) => `${kb(old.firstVisit)}, ${kb(old.firstVisitZunbo)}`),
   kb(theirs.firstVisit), kb(minimal.firstVisit), '≤ 50 KB'],
  ['bytes gzipped more for the second game, the shared files cached', `${kb(ours.secondZunbo)} (zunbo after pokuro), ${kb(ours.secondPokuro)} (pokuro after zunbo)`,
   '', '', '≤ 30 KB'],
  ['the whole site gzipped (both games, the whole font ROM, icons)', kb(ours.all), '', '', ''],
  ['load to the first frame, median of 9 first visits', `${ms(ours.load)} (pokuro), ${ms(ours.loadZunbo)} (zunbo)` +
   then((old) => `${ms(old.load)}, ${ms(old.loadZunbo)}`),
   ms(theirs.load), ms(minimal.load), ''],
  ['the same, to the minimal page\'s', `${times(ours.load)} (pokuro), ${times(ours.loadZunbo)} (zunbo)` +
   then((old) => `${times(old.load)}, ${times(old.loadZunbo)}`),
   times(theirs.load), '1×', '≤ 2×'],
  ['the service worker on a first visit (zunbo), to its first frame', workerShown(ours.worker) +
   then((old) => workerShown(old.worker)), '', '', 'nothing before it'],
  ['CPU, whole browser, a still game', `${wakes(ours.idle)} (pokuro waiting for a key)`, `${pct(theirs.idle)} (paused)`,
   pct(minimal.idle), '≤ 0.3 %'],
  ['CPU, whole browser, a piece falling', `${wakes(ours.falling)} (zunbo)`, pct(theirs.falling), '', '≤ 1.2 %'],
  ['key to the changed frame', `${worst(ours.drawn)} keys (pokuro and zunbo)`, `${worst(theirs.drawn)} keys`, '', 'worst < 17 ms'],
  ['touch key tap to the frame that shows it (emulated phone, pokuro)', `${worst(ours.tapped)} taps; from the page's handler ${worst(ours.tapHandled)}`, '', '', 'worst < 17 ms'],
  ['CPU, whole browser, the chooser alone', pct({ cpu: ours.chooser }), '', '', ''],
  ['passes per second, from zunbo\'s falls', `${ours.pace.toFixed(1)} over ${ours.paceSeconds.toFixed(1)} s (${((ours.pace - 6000) / 60).toFixed(3)} % off 6000)`, '', '', 'within 0.5 %'],
];
console.log('| what | the games\' page | a falling-block game from the registry (react-tetris) | a minimal canvas page | goal |');
console.log('|---|---|---|---|---|');
for (const row of rows)
  console.log(`| ${row.join(' | ')} |`);
console.log(`\nfetched before pokuro's first frame: ${ours.firstFiles}`);
console.log(`fetched before zunbo's first frame: ${ours.firstFilesZunbo}`);
