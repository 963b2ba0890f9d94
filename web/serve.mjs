// A static file server for the built page, on 127.0.0.1 only. It gives out
// the regular files inside the site folder and nothing else, streams each
// with back-pressure (or its one gzipped copy, made once a version) and
// answers one request of a connection at a time, so a client that does not
// read holds no more than a response in flight. A body is exactly what its
// head declares, whatever happens to the file meanwhile.
//   node web/serve.mjs SITE_DIR [PORT]   (PORT 0 or none: any free port)
// It prints the page's address once it listens; a port in use gives way to
// the next free one.
import { constants, realpathSync, statSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { Transform } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';
import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
  '.bf4': 'application/octet-stream', '.bin': 'application/octet-stream',
  '.rom': 'application/octet-stream',
};
// What is sent gzipped to a browser that takes it: the page's text, code and font ROM.
const GZIPPED = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.svg', '.txt',
                         '.rom']);
const METHODS = 'GET, HEAD';
const HEADERS_MAX = 8192;   // bytes of a request's head
const PORTS_TRIED = 20;     // the given port and the next ones, when taken
const READ_BYTES = 1 << 16; // a read of a file
const GZIP_MAX_BYTES = 2 << 20;  // a larger file goes out as it is (the site's largest is 0.2 MiB)
const VERSIONS_KEPT = 64;   // files whose hash and gzipped bytes are kept: 128 MiB of copies at most
const gzip_bytes = promisify(gzip);

// A name as one line shows it: control bytes escaped.
export function shown(text) {
  return String(text).replace(/[\x00-\x1f\x7f]/g,
    (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0').toUpperCase()}`);
}

function answer(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(text);
}

// The real path of the file asked for, when it lies inside the site.
async function site_file(root, address) {
  let path;
  try {
    path = decodeURIComponent(new URL(address, 'http://x').pathname);
  } catch {
    return { status: 400 };
  }
  if (path.includes('\0'))
    return { status: 400 };
  try {
    const real = await realpath(resolve(root, '.' + (path.endsWith('/') ? path + 'index.html' : path)));
    return real.startsWith(root + sep) ? { real } : { status: 404 };
  } catch {
    return { status: 404 };
  }
}

// Opened without following a link and without waiting on a FIFO; only a
// regular file is given out, with what its fstat says of it.
async function open_regular(real) {
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const info = await handle.stat({ bigint: true });
    if (info.isFile())
      return { handle, size: Number(info.size),
               version: `${info.dev}:${info.ino}:${info.size}:${info.mtimeNs}:${info.ctimeNs}` };
  } catch {
    // missing, a link, or gone meanwhile: not found
  }
  await handle?.close();
  return null;
}

// Whether the file goes out gzipped to a client that takes it.
const compressed = (real, file) => GZIPPED.has(extname(real)) && file.size <= GZIP_MAX_BYTES;

// The file's first size bytes (fewer when it came up short), each part to take.
async function read_through(handle, size, take) {
  const part = Buffer.alloc(Math.min(size, READ_BYTES));
  for (let at = 0; at < size;) {
    const { bytesRead } = await handle.read(part, 0, Math.min(part.length, size - at), at);
    if (bytesRead === 0)
      return;
    take(part.subarray(0, bytesRead));
    at += bytesRead;
  }
}

// A version of a file: the hash of its bytes (its ETag) and, for what is
// sent compressed, those bytes gzipped once for every client. A write
// changes the file's ctime, which no one can set back, so a version whose
// fstat is the same has the same bytes.
async function make_version(file, compress) {
  const hash = createHash('sha256');
  const parts = [];
  await read_through(file.handle, file.size, (part) => {
    hash.update(part);
    if (compress)
      parts.push(Buffer.from(part));
  });
  const tag = hash.digest('base64url').slice(0, 27);
  return { tag, gzipped: compress ? await gzip_bytes(Buffer.concat(parts)) : null };
}

// The version of each file last served, made once however many ask at once;
// the oldest forgotten beyond VERSIONS_KEPT files.
function versions() {
  const known = new Map();
  return (real, file) => {
    const key = `${real}\0${file.version}`;
    let made = known.get(key);
    if (!made) {
      for (const [other] of known)
        if (other.startsWith(`${real}\0`))
          known.delete(other);
      if (known.size >= VERSIONS_KEPT)
        known.delete(known.keys().next().value);
      made = make_version(file, compressed(real, file));
      made.catch(() => known.delete(key));
      known.set(key, made);
    }
    return made;
  };
}

// Whether the request's Accept-Encoding takes gzip: listed, or under "*",
// with a weight above 0. No header takes none.
export function takes_gzip(header) {
  const weights = new Map();
  for (const item of String(header || '').split(',')) {
    const [coding, ...parameters] = item.split(';').map((part) => part.trim().toLowerCase());
    const weight = parameters.find((parameter) => /^q\s*=/.test(parameter));
    if (coding)
      weights.set(coding, weight ? Number(weight.replace(/^q\s*=\s*/, '')) || 0 : 1);
  }
  const weight = weights.has('gzip') ? weights.get('gzip') : weights.get('*');
  return weight > 0;
}

// Whether If-None-Match names the tag (or "*").
function matches(header, tag) {
  return String(header || '').split(',').some((item) => {
    const named = item.trim().replace(/^W\//, '');
    return named === tag || named === '*';
  });
}

// Passes on the file's first size bytes and no more, and fails when the
// file comes up short, so that the connection is closed rather than the
// declared length left unmet.
function exactly(size) {
  let sent = 0;
  return new Transform({
    transform(part, encoding, done) {
      const kept = part.subarray(0, size - sent);
      sent += kept.length;
      done(null, kept.length ? kept : undefined);
    },
    flush(done) {
      done(sent === size ? null : new Error('the file came up short'));
    },
  });
}

async function respond(root, version_of, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD')
    return answer(response, 405, 'only GET and HEAD\n', { Allow: METHODS });
  const { real, status } = await site_file(root, request.url);
  const file = real && await open_regular(real);
  if (!file)
    return answer(response, status === 400 ? 400 : 404, status === 400 ? 'bad address\n' : 'not found\n');
  try {
    const zipped = compressed(real, file) && takes_gzip(request.headers['accept-encoding']);
    const { tag, gzipped } = await version_of(real, file);
    // Asked again each time, and answered "not modified" while the bytes are the same.
    const headers = { 'Content-Type': TYPES[extname(real)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache', ETag: `"${tag}${zipped ? '-gzip' : ''}"`,
                      Vary: 'Accept-Encoding' };
    if (matches(request.headers['if-none-match'], headers.ETag)) {
      response.writeHead(304, headers);
      return response.end();
    }
    if (zipped)
      headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = zipped ? gzipped.length : file.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD' || file.size === 0)
      return response.end();
    if (zipped)
      return response.end(gzipped);
    await pipeline(file.handle.createReadStream({ start: 0, end: file.size - 1, autoClose: false }),
                   exactly(file.size), response);
  } catch {
    // the client went away, or the file came up short: the connection is closed
    response.destroy();
  } finally {
    await file.handle.close();
  }
}

// One request of a connection at a time, in order; the next is not read
// from the socket while one is being answered.
function answer_in_turn(root) {
  const turns = new WeakMap();
  const version_of = versions();
  return (request, response) => {
    const socket = request.socket;
    const before = turns.get(socket) || Promise.resolve();
    const done = before.then(() => {
      if (socket.destroyed)
        return;
      socket.pause();
      return new Promise((finished) => {
        response.once('close', finished);
        respond(root, version_of, request, response).catch(() => response.destroy());
      });
    }).then(() => socket.resume());
    turns.set(socket, done);
  };
}

function listen(server, port) {
  return new Promise((done, fail) => {
    const failed = (error) => fail(error);
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', failed);
      done();
    });
  });
}

// Serves the site on the port, or the next free one; a site folder that
// is not there is refused.
export async function serve(siteDir, port = 0) {
  let root;
  try {
    root = realpathSync(siteDir);
  } catch {
    throw new Error(`the site folder ${shown(siteDir)} does not exist (scripts/build-web.sh makes it)`);
  }
  if (!statSync(root).isDirectory())
    throw new Error(`${shown(siteDir)} is not a folder`);
  const server = createServer({ maxHeaderSize: HEADERS_MAX }, answer_in_turn(root));
  for (let tried = 0; ; ++tried) {
    try {
      await listen(server, port === 0 ? 0 : port + tried);
      break;
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || port === 0 || tried + 1 >= PORTS_TRIED || port + tried >= 65535)
        throw error;
    }
  }
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  const number = Number(port || 0);
  if (!dir || !Number.isInteger(number) || number < 0 || number > 65535) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  serve(dir, number).then(
    ({ url }) => console.log(`The games are at ${url}  (Ctrl+C stops the server)`),
    (error) => {
      console.error(`serve: ${shown(error.message)}`);
      process.exit(1);
    });
}
