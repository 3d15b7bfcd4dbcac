// The page's server: files sent compressed as the browser accepts, validators and 304s for
// a copy the browser already has, and nothing outside the folder's own files.
//   node tests/web/ServeTest.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { pickEncoding, serve } from '../../web/serve.mjs';

// One request; resolves with the status, the headers and the body as sent (not decoded).
function get(port, path, headers = {}, method = 'GET') {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('the server', async (t) => {
  const dir = await mkdtemp(join(tmpdir(), 'hr-serve-'));
  const wasm = Buffer.alloc(200000, 'hillrush ');
  await writeFile(join(dir, 'hillrush.wasm'), wasm);
  await writeFile(join(dir, 'index.html'), '<!doctype html><title>Hillrush</title>');
  await writeFile(join(dir, '.hidden'), 'secret');
  await mkdir(join(dir, 'cache'));
  await writeFile(join(dir, 'cache', 'inner.txt'), 'not served');
  const server = await serve(dir);
  const port = server.address().port;
  t.after(async () => {
    server.close();
    await rm(dir, { recursive: true, force: true });
  });

  await t.test('compresses as the browser accepts', async () => {
    const cases = [
      ['gzip, deflate, br', 'br', brotliDecompressSync],
      ['gzip', 'gzip', gunzipSync],
      ['br;q=0, gzip;q=0.5', 'gzip', gunzipSync],
      ['', undefined, (b) => b],
      ['identity', undefined, (b) => b],
    ];
    for (const [accept, encoding, decode] of cases) {
      const r = await get(port, '/hillrush.wasm', { 'Accept-Encoding': accept });
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], encoding, `Accept-Encoding: ${accept}`);
      assert.equal(r.headers['content-type'], 'application/wasm');
      assert.equal(Number(r.headers['content-length']), r.body.length);
      assert.ok(decode(r.body).equals(wasm), `the file itself for ${accept}`);
      if (encoding) assert.ok(r.body.length < wasm.length / 10, `${encoding} sends less`);
    }
    assert.equal(pickEncoding('*'), 'br');
    assert.equal(pickEncoding('*;q=0, gzip'), 'gzip');
  });

  await t.test('a copy the browser has is not sent again', async () => {
    const first = await get(port, '/hillrush.wasm', { 'Accept-Encoding': 'br' });
    const { etag, 'last-modified': modified } = first.headers;
    assert.match(etag, /^".+-br"$/);
    assert.ok(modified);
    const again = await get(port, '/hillrush.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.etag, etag);
    assert.equal((await get(port, '/hillrush.wasm', { 'If-Modified-Since': modified })).status, 304);
    // Another encoding's tag, or another file's, is another copy.
    assert.equal((await get(port, '/hillrush.wasm', { 'Accept-Encoding': 'gzip', 'If-None-Match': etag })).status, 200);
    assert.equal((await get(port, '/index.html', { 'If-None-Match': etag })).status, 200);
    // A changed file is sent, under a new tag.
    await writeFile(join(dir, 'hillrush.wasm'), Buffer.concat([wasm, Buffer.from('v2')]));
    const changed = await get(port, '/hillrush.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, etag);
  });

  await t.test('only the folder\'s own files, and only GET and HEAD', async () => {
    const page = await get(port, '/?autopilot&seed=7');
    assert.equal(page.status, 200);
    assert.match(page.headers['content-type'], /^text\/html/);
    const head = await get(port, '/index.html', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    for (const path of ['/.hidden', '/cache/inner.txt', '/cache%2finner.txt', '/cache', '/..%2findex.html', '/nothing'])
      assert.equal((await get(port, path)).status, 404, path);
    assert.equal((await get(port, '/%zz')).status, 400);
    assert.equal((await get(port, '/index.html', {}, 'POST')).status, 405);
  });
});
