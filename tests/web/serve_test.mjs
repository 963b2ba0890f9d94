// The page's server: files of the site only, and a request it cannot make
// sense of answered, never the end of the server.
//   node serve_test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
  console.log('serve: all cases as expected');
} finally {
  server.close();
}
