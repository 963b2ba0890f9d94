// A static file server for the built page, on 127.0.0.1 only. It gives out
// the regular files inside the site folder and nothing else, streams each
// with back-pressure and answers one request of a connection at a time, so
// a client that does not read holds no more than a response in flight.
//   node web/serve.mjs SITE_DIR [PORT]   (PORT 0 or none: any free port)
// It prints the page's address once it listens; a port in use gives way to
// the next free one.
import { constants, realpathSync, statSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
  '.bf4': 'application/octet-stream', '.bin': 'application/octet-stream',
};
const METHODS = 'GET, HEAD';
const HEADERS_MAX = 8192;   // bytes of a request's head
const PORTS_TRIED = 20;     // the given port and the next ones, when taken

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
// regular file is given out.
async function open_regular(real) {
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const info = await handle.stat();
    if (info.isFile())
      return { handle, size: info.size };
  } catch {
    // missing, a link, or gone meanwhile: not found
  }
  await handle?.close();
  return null;
}

async function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD')
    return answer(response, 405, 'only GET and HEAD\n', { Allow: METHODS });
  const { real, status } = await site_file(root, request.url);
  const file = real && await open_regular(real);
  if (!file)
    return answer(response, status === 400 ? 400 : 404, status === 400 ? 'bad address\n' : 'not found\n');
  response.writeHead(200, { 'Content-Type': TYPES[extname(real)] || 'application/octet-stream',
                            'Content-Length': file.size, 'Cache-Control': 'no-cache' });
  if (request.method === 'HEAD') {
    await file.handle.close();
    return response.end();
  }
  try {
    await pipeline(file.handle.createReadStream(), response);
  } catch {
    // the client went away; the stream has closed the file
  }
}

// One request of a connection at a time, in order; the next is not read
// from the socket while one is being answered.
function answer_in_turn(root) {
  const turns = new WeakMap();
  return (request, response) => {
    const socket = request.socket;
    const before = turns.get(socket) || Promise.resolve();
    const done = before.then(() => {
      if (socket.destroyed)
        return;
      socket.pause();
      return new Promise((finished) => {
        response.once('close', finished);
        respond(root, request, response).catch(() => response.destroy());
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
