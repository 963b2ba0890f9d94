// The ways a game's page starts, up to its first wait: what the part of
// the module fetched before the first frame must hold (web/first_wait_functions.txt),
// but for a start with more to read (whole: a replayed script, a tile file
// of one's own, records), which has the whole module before it starts.
// Each start opens its pages in a fresh context, given to prepare(context)
// first, and gives back the last page, the start itself, once it is
// loaded; a start may play a game before it, to leave what it starts with.
// Used by the page's tests and by scripts/first-wait-functions.mjs,
// which makes the list from them.
const POKURO = '?game=pokuro&time=4711';
const ZUNBO = '?game=zunbo&time=77';
const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3, viewport: { width: 390, height: 844 } };
const DESK = { viewport: { width: 1400, height: 900 } };

const frame = (page) => page.waitForFunction(() => window.gamePage && window.gamePage.frames > 0, null, { timeout: 15000 });

async function open(context, url, address) {
  const page = await context.newPage();
  await page.goto(url + address);
  return page;
}

// A page that plays keys on a game and is closed, what it kept saved.
async function played(context, url, address, keys, after) {
  const page = await open(context, url, address);
  await frame(page);
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(15);
  }
  await after(page);
  await page.close();
}

const ended = (page) => page.waitForFunction(() => window.gamePage.ended && !window.pageRecords.saving(), null,
                                             { timeout: 10000 });

export const STARTS = [
  { name: 'pokuro, a first visit', start: (context, url) => open(context, url, POKURO) },
  { name: 'zunbo, a first visit', start: (context, url) => open(context, url, ZUNBO) },
  { name: 'pokuro with another tile set', start: (context, url) => open(context, url, POKURO + '&tiles=cards') },
  { name: 'pokuro on a phone', options: PHONE, start: (context, url) => open(context, url, POKURO) },
  { name: 'zunbo on a phone', options: PHONE, start: (context, url) => open(context, url, ZUNBO) },
  {
    name: 'zunbo with a record', options: DESK, whole: true,
    async start(context, url) {
      await played(context, url, ZUNBO, [...Array(80).fill('Space'), 'q'], ended);
      return open(context, url, ZUNBO);
    },
  },
  {
    name: 'pokuro with its game in progress kept', options: DESK, whole: true,
    async start(context, url) {
      await played(context, url, POKURO, ['ArrowRight', 'ArrowDown', 'Space'], (page) => page.waitForTimeout(1500));
      return open(context, url, POKURO);
    },
  },
  {
    name: 'pokuro, a replay link', options: DESK, whole: true,
    async start(context, url) {
      let address = null;
      await played(context, url, POKURO, ['ArrowRight', 'Space'], async (page) => {
        await page.click('#share');
        await page.waitForSelector('#share-note:not([hidden])');
        address = new URL(await page.inputValue('#share-link'));
      });
      return open(context, url, address.search + address.hash);
    },
  },
  {
    name: 'pokuro, a tile file it cannot use', options: DESK, whole: true,
    async start(context, url) {
      const four = Buffer.alloc(10 + 4 * 64);
      Buffer.from([0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 4, 0]).copy(four);
      const page = await open(context, url, POKURO);
      await frame(page);
      await Promise.all([page.waitForEvent('load'),
                         page.setInputFiles('#tile-file', { name: 'four.bf4', mimeType: 'application/octet-stream', buffer: four })]);
      return page;
    },
  },
];

// The start in a fresh context (with the given options too): its last page, and the context to close.
export async function runStart(browser, url, start, prepare = async () => {}, options = {}) {
  const context = await browser.newContext({ ...start.options, ...options });
  await prepare(context);
  const page = await start.start(context, url);
  return { context, page };
}
