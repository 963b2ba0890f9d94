// Remakes web/first_wait_functions.txt, the functions the page's games run
// up to their first wait, from runs of the page: every plain start the
// page's tests know (tests/web/page_starts.mjs), each with every game's module
// (the players' and the tests') counting the functions it calls (binaryen's
// wasm-split --instrument), read out when the page asks for the module's
// deferred part, which it does by its first wait, or when the game ended
// sooner. A web build (scripts/build-web.sh) and the page tests' packages
// (scripts/setup-web-tests.sh) first; build the page again after.
//   node scripts/first-wait-functions.mjs [BUILD_DIR]
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { openBrowser } from '../tests/web/page_driver.mjs';
import { STARTS, runStart } from '../tests/web/page_starts.mjs';
import { listedName } from '../web/first_wait_names.mjs';

const build = resolve(process.argv[2] || 'build-web');
const LIST = new URL('../web/first_wait_functions.txt', import.meta.url).pathname;
const EMPTY_MODULE = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
const PROFILE_BYTES = 8 + 4 * 65536;
const scratch = mkdtempSync(join(tmpdir(), 'first-wait.'));

// Each game's named modules, the players' and the tests', with its instrumented copy.
const modules = [];
for (const kind of ['modules', 'modules_test']) {
  const dir = join(build, 'obj', 'web', kind);
  for (const game of readdirSync(dir).filter((name) => existsSync(join(dir, name, 'module.wasm')))) {
    const module = { game, wasm: join(dir, game, 'module.wasm'), counting: join(scratch, `${kind}.${game}.wasm`), profiles: [] };
    execFileSync('wasm-split', ['--instrument', '--enable-mutable-globals', module.wasm, '-o', module.counting]);
    modules.push(module);
  }
}

// The functions the module has called so far, as wasm-split reads them.
async function profile(page, module) {
  const bytes = await page.evaluate((size) => {
    const at = Module.asm.malloc(size);
    const length = Module.asm.__write_profile(at, size);
    return Array.from(new Uint8Array(Module.asm.memory.buffer, at, length));
  }, PROFILE_BYTES);
  const file = join(scratch, `profile.${module.profiles.length}.${modules.indexOf(module)}`);
  writeFileSync(file, Buffer.from(bytes));
  module.profiles.push(file);
}

// Serves the module counting in place of the game's own; its deferred part
// once the functions so far are read (the program waits for it meanwhile).
function counting(module) {
  return async (context) => {
    await context.route(`**/${module.game}.wasm`, (route) =>
      route.fulfill({ body: readFileSync(module.counting), contentType: 'application/wasm' }));
    await context.route(`**/${module.game}.deferred.wasm`, async (route) => {
      const page = route.request().frame().page();
      await profile(page, module);
      await page.evaluate(() => { window.counted = true; });
      await route.fulfill({ body: EMPTY_MODULE, contentType: 'application/wasm' });
    });
  };
}

const session = await openBrowser(join(build, 'site_test'));
try {
  for (const start of STARTS.filter((one) => !one.whole))   // the others have the whole module before they start
    for (const module of modules.filter((one) => start.name.startsWith(one.game)))
      for (const slowed of [1, 6]) {
        // No service worker: it would fetch the module's parts too. A start
        // that takes longer (a slow phone, a busy machine) runs more before its
        // first wait (the screen's first look is due sooner): each runs at
        // this machine's pace and six times slower.
        const prepare = async (context) => {
          await counting(module)(context);
          if (slowed > 1)
            context.on('page', (page) => context.newCDPSession(page).then((cdp) =>
              cdp.send('Emulation.setCPUThrottlingRate', { rate: slowed })));
        };
        const { context, page } = await runStart(session.browser, session.url, start, prepare,
                                                 { serviceWorkers: 'block' });
        await page.waitForFunction(() => window.gamePage && (window.gamePage.deferred || window.gamePage.ended), null,
                                   { timeout: 15000 });
        if (!(await page.evaluate(() => window.counted)))   // it ended before it waited
          await profile(page, module);
        await context.close();
        console.log(`${start.name}${slowed > 1 ? `, ${slowed} times slower` : ''}: ${module.wasm}`);
      }
} finally {
  await session.close();
}

// Every module's called functions, by name, in one list.
const names = new Set();
for (const module of modules) {
  const merged = join(scratch, 'merged');
  execFileSync('wasm-split', ['--merge-profiles', ...module.profiles, '-o', merged]);
  const split = spawnSync('wasm-split', [module.wasm, '--enable-mutable-globals', `--profile=${merged}`, '-v',
                                         '-o1', join(scratch, 'one.wasm'), '-o2', join(scratch, 'two.wasm')],
                          { encoding: 'utf8', maxBuffer: 1 << 26 });
  if (split.status !== 0)
    throw new Error(`wasm-split on ${module.wasm}: ${split.stderr}`);
  const kept = /^Keeping functions: (.*)$/m.exec(split.stdout + split.stderr);
  for (const name of kept ? kept[1].split(', ') : [])
    names.add(listedName(name));
}
writeFileSync(LIST, [...names].sort().join('\n') + '\n');
console.log(`${LIST}: ${names.size} functions`);
rmSync(scratch, { recursive: true, force: true });
