// The page's figures in the system's Chromium (headless): key to the frame
// that shows it, CPU while waiting and while a piece falls, load to first
// frame, zunbo's pace. Run by bench/web_figures.sh.
import { readdirSync, readFileSync } from 'node:fs';
import { openBrowser, settle, waitForFrame } from '../tests/web/page_driver.mjs';

const siteDir = process.argv[2];
const session = await openBrowser(siteDir);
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
// hot code for speed.
async function cpuShare(page, seconds, warmUp = 1) {
  await page.waitForTimeout(warmUp * 1000);
  const before = browserCpu(), start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (browserCpu() - before) / ((Date.now() - start) / 1000) * 100;
}

// Frames timed inside the page: each key's event time to the frame drawn
// for it; and each frame's time with the well's pixels, for the pace.
async function instrument(page) {
  await page.evaluate(() => {
    const timing = window.figureTiming = { keys: [], drawn: [], frames: [] };
    document.addEventListener('keydown', (event) => timing.keys.push(event.timeStamp), true);
    const put = Module.webPutPicture;
    Module.webPutPicture = function (bytes) {
      put(bytes);
      const now = performance.now();
      timing.frames.push({ at: now, well: Array.from(bytes.subarray(0, 640 * 4 * 240)).filter((_, i) => i % 4 === 0 && (i / 4) % 640 >= 64 && (i / 4) % 640 < 168).join('') });
      if (timing.keys.length > timing.drawn.length) {
        const key = timing.keys[timing.drawn.length];
        timing.drawn.push(now - key);
      }
    };
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const results = {};

// The browser alone, on the chooser, for reference.
{
  const page = await session.browser.newPage();
  await page.goto(session.url);
  results.chooser = await cpuShare(page, 5);
  await page.close();
}

// Load to first frame, a fresh page each time.
const loads = [];
for (let i = 0; i < 7; ++i) {
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  loads.push(await page.evaluate(() => window.gamePage.firstFrameAt));
  await page.close();
}
results.load = median(loads);

// Keys in pokuro: the cursor moves with each.
{
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=pokuro&time=4711`);
  await waitForFrame(page);
  await settle(page);
  await instrument(page);
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await page.waitForTimeout(40 + (i * 7) % 23);
  }
  await settle(page);
  const timing = await page.evaluate(() => window.figureTiming);
  results.drawn = timing.drawn;
  results.idle = await cpuShare(page, 10);
  await page.close();
}

// zunbo falling: CPU, and the pace from the moments the well changes (one
// fall step every 6000 passes at the start).
{
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?game=zunbo&time=77`);
  await waitForFrame(page);
  await instrument(page);
  results.falling = await cpuShare(page, 10, 5);
  await page.waitForTimeout(5000);
  const frames = await page.evaluate(() => window.figureTiming.frames);
  const steps = [];
  for (let i = 1; i < frames.length; ++i)
    if (frames[i].well !== frames[i - 1].well)
      steps.push(frames[i].at);
  results.paceSteps = steps.length;
  results.pace = steps.length > 2 ? (steps.length - 1) * 6000 / ((steps[steps.length - 1] - steps[0]) / 1000) : 0;
  results.paceSeconds = steps.length > 2 ? (steps[steps.length - 1] - steps[0]) / 1000 : 0;
  await page.close();
}
await session.close();

const fmt = (v) => v.toFixed(1);
console.log(`load to first frame   ${fmt(results.load)} ms median of ${loads.length} (goal under 150 ms)`);
console.log(`key to frame          median ${fmt(median(results.drawn))} ms, worst ${fmt(Math.max(...results.drawn))} ms over ${results.drawn.length} keys ` +
            '(key event to the putImageData that shows it; goal median under 8, worst under 17)');
console.log(`CPU, the chooser alone ${results.chooser.toFixed(2)} % of a core, whole browser`);
console.log(`CPU, pokuro waiting   ${results.idle.toFixed(2)} % of a core, whole browser (goal under 3 %)`);
console.log(`CPU, zunbo falling    ${results.falling.toFixed(2)} % of a core, whole browser (goal under 6 %)`);
console.log(`pace                  ${fmt(results.pace)} passes/s over ${results.paceSeconds.toFixed(1)} s, ${results.paceSteps} fall steps ` +
            `(${((results.pace - 6000) / 60).toFixed(3)} % off the window's 6000; goal within 0.5 %)`);
