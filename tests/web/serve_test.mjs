// The page's server, run as ./play web runs it: the regular files of the
// site and nothing else, a request it cannot make sense of answered, and no
// client, however hostile, able to hang it or make it grow.
//   node serve_test.mjs
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { appendFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, truncateSync,
         writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { request } from 'node:http';
import { gunzipSync } from 'node:zlib';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '../../web/serve.mjs');
const BIG_BYTES = 1 << 20;
const CHANGING_BYTES = 32 << 20;  // more than the sockets between hold
const ROM_BYTES = 1 << 20;
const IDLE_CLIENTS = 400;

// The server in a process of its own, with its address and process id.
function start(site, port = 0) {
  const child = spawn(process.execPath, [SERVE, site, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((done, fail) => {
    let out = '';
    child.stdout.on('data', (bytes) => {
      out += bytes;
      const found = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found)
        done({ child, url: found[0], port: Number(found[1]) });
    });
    child.once('exit', (code) => fail(new Error(`the server ended (${code}) before it listened`)));
  });
}

// A raw request and the head of its answer: status and headers, and the
// body's length; null when no answer comes within the time given.
function ask(url, head, seconds = 5) {
  const { port } = new URL(url);
  return new Promise((done) => {
    const socket = connect(Number(port), '127.0.0.1');
    let got = Buffer.alloc(0);
    const timer = setTimeout(() => { socket.destroy(); done(null); }, seconds * 1000);
    socket.on('data', (bytes) => { got = Buffer.concat([got, bytes]); });
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(timer);
      const split = got.indexOf('\r\n\r\n');
      const lines = got.subarray(0, split).toString().split('\r\n');
      const headers = {};
      for (const line of lines.slice(1)) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      done({ status: Number(lines[0].split(' ')[1]), headers, body: got.subarray(split + 4) });
    });
    socket.write(head + 'Host: x\r\nConnection: close\r\n\r\n');
  });
}

const get = (url, path, method = 'GET') => ask(url, `${method} ${path} HTTP/1.1\r\n`);

// Requests pipelined by a client that reads nothing until the change has
// been made, then everything until the server closes or falls quiet.
function pipelined(url, paths, change) {
  const { port } = new URL(url);
  return new Promise((done) => {
    const socket = connect(Number(port), '127.0.0.1');
    const parts = [];
    let quiet;
    const finish = (closed) => {
      clearTimeout(quiet);
      socket.destroy();
      done({ bytes: Buffer.concat(parts), closed });
    };
    socket.pause();
    socket.on('error', () => {});
    socket.on('data', (bytes) => {
      parts.push(bytes);
      clearTimeout(quiet);
      quiet = setTimeout(() => finish(false), 1000);
    });
    socket.on('close', () => finish(true));
    socket.write(paths.map((path) => `GET ${path} HTTP/1.1\r\nHost: x\r\n\r\n`).join(''));
    setTimeout(() => {
      change();
      socket.resume();
    }, 300);
  });
}

function resident_kib(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/VmRSS:\s+(\d+)/)[1]);
}

const outside = mkdtempSync(join(tmpdir(), 'serve-outside-'));
writeFileSync(join(outside, 'secret.txt'), 'not for the page\n');
const site = mkdtempSync(join(tmpdir(), 'serve-test-'));
writeFileSync(join(site, 'index.html'), '<p>page</p>\n');
writeFileSync(join(site, 'big.bin'), Buffer.alloc(BIG_BYTES, 7));
mkdirSync(join(site, 'sub'));
writeFileSync(join(site, 'sub', 'index.html'), '<p>sub</p>\n');
for (const name of ['game.js', 'game.wasm', 'app.webmanifest', 'data.json', 'icon.png', 'icon.svg',
                    'tiles.bf4', 'style.css'])
  writeFileSync(join(site, name), name);
symlinkSync(join(outside, 'secret.txt'), join(site, 'secret.txt'));
symlinkSync(outside, join(site, 'elsewhere'));
symlinkSync('/etc/passwd', join(site, 'passwd'));
symlinkSync('index.html', join(site, 'home.html'));
spawnSync('mkfifo', [join(site, 'stuck.fifo')]);

const { child, url } = await start(site);
try {
  const cases = [
    ['/', 200],
    ['/index.html', 200],
    ['/sub/', 200],
    ['/home.html', 200],  // a link that stays inside the site
    ['/%', 400],
    ['/%E0%A4%A', 400],
    ['/%00', 400],
    ['/..%2f..%2fetc%2fpasswd', 404],
    ['/../../etc/passwd', 404],
    ['/secret.txt', 404],
    ['/elsewhere/secret.txt', 404],
    ['/passwd', 404],
    ['/sub', 404],
    ['/no-such-file.js', 404],
  ];
  for (const [path, expected] of cases)
    assert.equal((await get(url, path)).status, expected, path);

  // A FIFO is no file to give out, and asking for it many times hangs nothing.
  const fifo = await Promise.all(Array.from({ length: 8 }, () => get(url, '/stuck.fifo')));
  assert.deepEqual(fifo.map((answer) => answer && answer.status), Array(8).fill(404), 'the FIFO');
  assert.equal((await get(url, '/'))?.status, 200, 'still serving after the FIFO');

  const types = {
    '/game.js': 'text/javascript; charset=utf-8', '/game.wasm': 'application/wasm',
    '/app.webmanifest': 'application/manifest+json', '/data.json': 'application/json',
    '/icon.png': 'image/png', '/icon.svg': 'image/svg+xml', '/tiles.bf4': 'application/octet-stream',
    '/big.bin': 'application/octet-stream', '/style.css': 'text/css; charset=utf-8',
    '/': 'text/html; charset=utf-8',
  };
  for (const [path, type] of Object.entries(types))
    assert.equal((await get(url, path)).headers['content-type'], type, path);

  const head = await get(url, '/big.bin', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String(BIG_BYTES), 'HEAD gives the length');
  assert.equal(head.body.length, 0, 'HEAD gives no body');
  const whole = await get(url, '/big.bin');
  assert.equal(whole.body.length, BIG_BYTES, 'GET gives the whole file');

  // A head larger than the server keeps for a request is refused whole.
  const long = await ask(url, `GET / HTTP/1.1\r\nX-Long: ${'x'.repeat(20000)}\r\n`);
  assert.equal(long.status, 431, 'a head of 20,000 bytes');

  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
    const refused = await get(url, '/', method);
    assert.equal(refused.status, 405, method);
    assert.equal(refused.headers.allow, 'GET, HEAD', method);
  }

  // Pipelined requests for a large file from a client that reads nothing:
  // the server holds about one response for it, not one a request.
  const before = resident_kib(child.pid);
  const greedy = connect(Number(new URL(url).port), '127.0.0.1');
  greedy.pause();
  await new Promise((done) => greedy.once('connect', done));
  const REQUESTS = 2000;
  greedy.write('GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n'.repeat(REQUESTS));
  let peak = before;
  for (let i = 0; i < 20; ++i) {
    await new Promise((done) => setTimeout(done, 100));
    peak = Math.max(peak, resident_kib(child.pid));
  }
  console.log(`serve: resident ${before} KiB, ${peak} KiB at most under ${REQUESTS} pipelined ` +
              `requests for ${BIG_BYTES} bytes not read`);
  assert.ok(peak - before < 32 * 1024, `the server grew by ${peak - before} KiB`);
  assert.equal((await get(url, '/'))?.status, 200, 'others are served meanwhile');
  greedy.destroy();

  // Gzipped for a browser that takes it; "not modified" while the file is the same.
  const fetched = (path, headers) => new Promise((done, fail) => {
    const asked = request(new URL(path, url), { headers }, (answer) => {
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('end', () => done({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(parts) }));
    });
    asked.on('error', fail);
    asked.end();
  });
  const zipped = await fetched('/index.html', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(gunzipSync(zipped.body).toString(), '<p>page</p>\n');
  assert.equal((await fetched('/index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': zipped.headers.etag }))
    .status, 304);
  assert.equal((await fetched('/big.bin', { 'Accept-Encoding': 'gzip' })).headers['content-encoding'], undefined);
  writeFileSync(join(site, 'index.html'), '<p>another page</p>\n');
  const changed = await fetched('/index.html', { 'If-None-Match': zipped.headers.etag });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), '<p>another page</p>\n');

  // Whether gzip is taken: listed or under "*", with a weight above 0.
  const encodings = [
    ['gzip', 'gzip'], ['GZIP', 'gzip'], ['deflate, gzip;q=0.5', 'gzip'], ['*', 'gzip'],
    ['gzip;q=0', undefined], ['gzip; q=0.000', undefined], ['identity', undefined], ['br', undefined],
    ['*;q=0', undefined], ['gzip;q=0, *', undefined], ['', undefined],
  ];
  for (const [accepted, coding] of encodings) {
    const answer = await fetched('/index.html', { 'Accept-Encoding': accepted });
    assert.equal(answer.headers['content-encoding'], coding, `Accept-Encoding: ${accepted}`);
    const body = coding ? gunzipSync(answer.body) : answer.body;
    assert.equal(body.toString(), '<p>another page</p>\n', `Accept-Encoding: ${accepted}`);
    assert.equal(Number(answer.headers['content-length']), answer.body.length, `Accept-Encoding: ${accepted}`);
  }

  // Bytes changed with the size and the modification time kept are a new ETag.
  const plain = await fetched('/index.html', {});
  spawnSync('touch', ['-r', join(site, 'index.html'), join(outside, 'times')]);
  writeFileSync(join(site, 'index.html'), '<p>altered page</p>\n');
  spawnSync('touch', ['-r', join(outside, 'times'), join(site, 'index.html')]);
  const altered = await fetched('/index.html', { 'If-None-Match': plain.headers.etag });
  assert.equal(altered.status, 200, 'a same-size change under the same time');
  assert.notEqual(altered.headers.etag, plain.headers.etag);
  assert.equal(altered.body.toString(), '<p>altered page</p>\n');

  // A file that grows or shrinks while it is sent: the body is what the head
  // declared and nothing more; one that came up short closes the connection.
  for (const change of ['grows', 'shrinks']) {
    const name = `${change}.bin`;
    writeFileSync(join(site, name), Buffer.alloc(CHANGING_BYTES, 1));
    const { bytes, closed } = await pipelined(url, [`/${name}`, '/index.html'], () => {
      if (change === 'grows')
        appendFileSync(join(site, name), 'INJECTED!!!');
      else
        truncateSync(join(site, name), 1000);
    });
    const split = bytes.indexOf('\r\n\r\n');
    const declared = Number(bytes.subarray(0, split).toString().match(/content-length: (\d+)/i)[1]);
    assert.equal(declared, CHANGING_BYTES, change);
    const after = bytes.subarray(split + 4 + declared);
    assert.equal(bytes.indexOf('INJECTED'), -1, change);
    if (change === 'grows') {
      assert.ok(after.toString().startsWith('HTTP/1.1 200 OK\r\n'), `after the body: ${after.subarray(0, 40)}`);
      assert.ok(after.toString().endsWith('<p>altered page</p>\n'), change);
    } else {
      assert.ok(closed, 'the connection is closed');
      assert.ok(bytes.length < split + 4 + declared, 'the body is short');
      assert.equal(bytes.indexOf('HTTP/1.1', split), -1, 'no next response inside the body');
    }
  }

  // Clients that ask for a gzipped file and never read share its one
  // compressed copy: no compressor or copy each.
  const rom = Buffer.alloc(ROM_BYTES);
  for (let i = 0; i < ROM_BYTES; ++i)
    rom[i] = (i * 2654435761) >>> 29;
  writeFileSync(join(site, 'font.rom'), rom);
  const at_rest = resident_kib(child.pid);
  const idle = [];
  for (let i = 0; i < IDLE_CLIENTS; ++i) {
    const socket = connect(Number(new URL(url).port), '127.0.0.1');
    socket.pause();
    socket.on('error', () => {});
    socket.write('GET /font.rom HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n');
    idle.push(socket);
  }
  let idle_peak = at_rest;
  for (let i = 0; i < 20; ++i) {
    await new Promise((done) => setTimeout(done, 100));
    idle_peak = Math.max(idle_peak, resident_kib(child.pid));
  }
  console.log(`serve: resident ${at_rest} KiB, ${idle_peak} KiB at most under ${IDLE_CLIENTS} clients ` +
              `asking for ${ROM_BYTES} bytes gzipped and not reading`);
  assert.ok(idle_peak - at_rest < 64 * 1024, `the server grew by ${idle_peak - at_rest} KiB`);
  for (const socket of idle)
    socket.destroy();
  const rom_zipped = await fetched('/font.rom', { 'Accept-Encoding': 'gzip' });
  assert.deepEqual(gunzipSync(rom_zipped.body), rom);
} finally {
  child.kill();
}

// A port in use gives way to the next free one.
const taken = createServer();
await new Promise((done) => taken.listen(0, '127.0.0.1', done));
const busy = taken.address().port;
const next = await start(site, busy);
assert.ok(next.port > busy && next.port < busy + 20, `port ${next.port} after ${busy}`);
assert.equal((await get(next.url, '/')).status, 200);
next.child.kill();
taken.close();

// A site folder that is not there: one line and a non-zero status.
const missing = spawnSync(process.execPath, [SERVE, join(site, 'no\nsuch'), '0'], { encoding: 'utf8' });
assert.notEqual(missing.status, 0);
assert.match(missing.stderr, /^serve: the site folder .*no\\x0Asuch does not exist.*\n$/);
assert.equal(missing.stderr.split('\n').length, 2, missing.stderr);

rmSync(site, { recursive: true });
rmSync(outside, { recursive: true });
console.log('serve: all cases as expected');
