// The page's server: files of the site only, and a request it cannot make
// sense of answered, never the end of the server.
//   node serve_test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';

// The status of a GET of the raw path, sent as it is written.
function status_of(url, path) {
  return new Promise((done, fail) => {
    const asked = request(new URL(url), { path }, (answer) => {
      answer.resume();
      done(answer.statusCode);
    });
    asked.on('error', fail);
    asked.end();
  });
}

// The answer to a GET with the given headers: status, headers and body.
function answer_to(url, path, headers) {
  return new Promise((done, fail) => {
    const asked = request(new URL(url), { path, headers }, (answer) => {
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('end', () => done({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(parts) }));
    });
    asked.on('error', fail);
    asked.end();
  });
}

const site = mkdtempSync(join(tmpdir(), 'serve-test-'));
writeFileSync(join(site, 'index.html'), '<p>page</p>\n');
const { server, url } = await serve(site);
try {
  const cases = [
    ['/', 200],
    ['/index.html', 200],
    ['/%', 400],
    ['/%E0%A4%A', 400],
    ['/..%2f..%2fetc%2fpasswd', 404],
    ['/no-such-file.js', 404],
    ['/', 200],  // still serving after the bad ones
  ];
  for (const [path, expected] of cases)
    assert.equal(await status_of(url, path), expected, path);
  // Gzipped for a browser that takes it; "not modified" while the file is the same.
  const zipped = await answer_to(url, '/index.html', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(gunzipSync(zipped.body).toString(), '<p>page</p>\n');
  const again = await answer_to(url, '/index.html', { 'If-None-Match': zipped.headers.etag });
  assert.equal(again.status, 304);
  writeFileSync(join(site, 'index.html'), '<p>another page</p>\n');
  const changed = await answer_to(url, '/index.html', { 'If-None-Match': zipped.headers.etag });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), '<p>another page</p>\n');
  console.log('serve: all cases as expected');
} finally {
  server.close();
}
