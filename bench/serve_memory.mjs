// The page server's memory under clients that ask for the font ROM gzipped
// and never read: resident at rest, at most while they wait, and after they
// leave. Fails when the peak is 150 MB or more above rest.
//   node bench/serve_memory.mjs SITE_DIR [CLIENTS]   (CLIENTS: 1500 unless given)
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '../web/serve.mjs');
const FILE = '/font-rest.rom';
const LIMIT_BYTES = 150e6;
const SAMPLES = 30;         // a tenth of a second apart, while the clients wait
const [site, clients = '1500'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/serve_memory.mjs SITE_DIR [CLIENTS]');
  process.exit(2);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const resident_bytes = (pid) =>
  1024 * Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]);

const child = spawn(process.execPath, [SERVE, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((done, fail) => {
  let out = '';
  child.stdout.on('data', (bytes) => {
    out += bytes;
    const found = out.match(/127\.0\.0\.1:(\d+)\//);
    if (found)
      done(Number(found[1]));
  });
  child.once('exit', (code) => fail(new Error(`the server ended (${code}) before it listened`)));
});

// One client that reads, so that the server has served the file once.
function fetch_once() {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    socket.on('data', () => {});
    socket.on('close', done);
    socket.write(`GET ${FILE} HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n`);
  });
}

await fetch_once();
await pause(500);
const rest = resident_bytes(child.pid);
const sockets = [];
for (let i = 0; i < Number(clients); ++i) {
  const socket = connect(port, '127.0.0.1');
  socket.pause();
  socket.on('error', () => {});
  socket.write(`GET ${FILE} HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n`);
  sockets.push(socket);
}
let peak = rest;
for (let i = 0; i < SAMPLES; ++i) {
  await pause(100);
  peak = Math.max(peak, resident_bytes(child.pid));
}
for (const socket of sockets)
  socket.destroy();
await pause(2000);
const after = resident_bytes(child.pid);
child.kill();

const mib = (bytes) => (bytes / 2 ** 20).toFixed(1);
console.log(`${clients} clients asking for ${FILE} gzipped, reading nothing: resident ${mib(rest)} MiB at ` +
            `rest, ${mib(peak)} MiB at most (+${mib(peak - rest)}), ${mib(after)} MiB after they left`);
if (peak - rest >= LIMIT_BYTES) {
  console.error(`the server grew by ${(peak - rest) / 1e6} MB, more than ${LIMIT_BYTES / 1e6}`);
  process.exit(1);
}
