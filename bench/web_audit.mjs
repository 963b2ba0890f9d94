// Audits the page as the best pages are audited: Lighthouse's four scores
// and cumulative layout shift, and axe-core's accessibility violations, for
// the chooser and each game's page, in the system's Chromium (headless).
// Run by bench/web_audit.sh.
//   node web_audit.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { openBrowser, waitForFrame } from '../tests/web/page_driver.mjs';
import { serve } from '../web/serve.mjs';

// Lighthouse, its launcher and axe-core are the test folder's packages.
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const lighthouse = (await import(require.resolve('lighthouse'))).default;
const chromeLauncher = await import(require.resolve('chrome-launcher'));
const { AxeBuilder } = await import(require.resolve('@axe-core/playwright'));

const siteDir = resolve(process.argv[2]);
const PAGES = [['the chooser', ''], ['pokuro', '?game=pokuro'], ['zunbo', '?game=zunbo']];
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

const { server, url } = await serve(siteDir);
const chromePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
// Chromium refuses its sandbox to root.
const flags = ['--headless', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
const results = [];
for (const [name, query] of PAGES) {
  const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags });
  try {
    const run = await lighthouse(url + query, { port: chrome.port, output: 'json', logLevel: 'error',
                                                onlyCategories: CATEGORIES });
    const lhr = run.lhr;
    const failed = Object.values(lhr.audits)
      .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative' &&
              audit.scoreDisplayMode !== 'manual' && audit.scoreDisplayMode !== 'notApplicable')
      .map((audit) => audit.id);
    results.push({ name, scores: CATEGORIES.map((id) => Math.round(lhr.categories[id].score * 100)),
                   cls: lhr.audits['cumulative-layout-shift'].numericValue, failed });
  } finally {
    await chrome.kill();
  }
}

// axe-core on the same pages, a game's once it shows its first frame: in
// the tests' build of the site beside it (SITE_DIR_test/), whose page says
// when that is; the players' page has no such hook.
const session = await openBrowser(existsSync(siteDir + '_test') ? siteDir + '_test' : siteDir);
for (const [index, [, query]] of PAGES.entries()) {
  // axe-core wants a page of a context made for it.
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.goto(session.url + query);
  if (query)
    await waitForFrame(page);
  const axe = await new AxeBuilder({ page }).analyze();
  results[index].axe = axe.violations.map((violation) => `${violation.id} (${violation.nodes.length})`);
  await context.close();
}
await session.close();
server.close();

console.log('| page | performance | accessibility | best practices | SEO | layout shift | axe-core violations |');
console.log('|---|---|---|---|---|---|---|');
for (const result of results)
  console.log(`| ${result.name} | ${result.scores.join(' | ')} | ${result.cls.toFixed(3)} | ${result.axe.length ? result.axe.join(', ') : 'none'} |`);
for (const result of results)
  if (result.failed.length)
    console.log(`${result.name}: audits short of full marks: ${result.failed.join(', ')}`);
