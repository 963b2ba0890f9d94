// axe-core finds no accessibility violation on the chooser, nor on a game's
// page once the game shows its first frame (and its pause line).
//   node axe_test.mjs SITE_DIR
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { AxeBuilder } from '@axe-core/playwright';
import { openBrowser, waitForFrame } from './page_driver.mjs';

const session = await openBrowser(resolve(process.argv[2]));
after(() => session.close());

async function violations(query, before = async () => {}) {
  // axe-core wants a page of a context made for it.
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(session.url + query);
    await before(page);
    const result = await new AxeBuilder({ page }).analyze();
    return result.violations.map((violation) =>
      `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  } finally {
    await context.close();
  }
}

const CASES = [
  ['the chooser', '', async () => {}],
  ['pokuro', '?game=pokuro&time=4711', waitForFrame],
  ['zunbo, paused', '?game=zunbo&time=77', async (page) => {
    await waitForFrame(page);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForSelector('#paused:not([hidden])');
  }],
];
for (const [name, query, before] of CASES)
  test(`axe-core: no violation on ${name}`, async () => {
    assert.deepEqual(await violations(query, before), []);
  });
