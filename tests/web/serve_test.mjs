// The web build's server: each request gets the encoding its Accept-Encoding takes (brotli
// first, then gzip, else the bytes as they are), every form decodes to the file's bytes as they
// are now (a file written over is never answered from its old forms), pictures go as they are,
// and nothing outside the served folder is reachable.
// node serve_test.mjs SOURCE_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const source = path.resolve(process.argv[2] || '.');
const {startServer, accepts} = await import(path.join(source, 'web', 'serve.mjs'));

// Header, coding, taken?
const weights = [
  ['gzip, deflate, br, zstd', 'br', true],
  ['gzip, deflate, br, zstd', 'gzip', true],
  ['gzip', 'br', false],
  ['br;q=0, gzip', 'br', false],
  ['br;q=0.5, gzip;q=1', 'br', true],
  ['BR', 'br', true],
  ['*', 'br', true],
  ['*;q=0', 'gzip', false],
  ['gzip;q=0, *', 'gzip', false],
  ['identity', 'gzip', false],
  ['', 'gzip', false],
  [undefined, 'br', false],
];
for (const [header, coding, taken] of weights)
  assert.equal(accepts(header, coding), taken, `${JSON.stringify(header)} takes ${coding}: ${taken}`);

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'twinpath-serve-'));
const program = Buffer.from('var program = 1;\n'.repeat(4000));
fs.writeFileSync(path.join(root, 'twinpath.js'), program);
fs.writeFileSync(path.join(root, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]));
fs.writeFileSync(path.join(root, '..', path.basename(root) + '-secret.txt'), 'not served');
const server = await startServer(root, '127.0.0.1', 0);
await server.compressed;
const port = server.address().port;

function get(address, encodings, method = 'GET') {
  return new Promise((resolve, reject) => {
    const headers = encodings === undefined ? {} : {'Accept-Encoding': encodings};
    http.get({host: '127.0.0.1', port, path: address, headers, method}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}
const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b};

try {
  // Offered, answered with.
  const answers = [
    ['gzip, deflate, br, zstd', 'br'],
    ['gzip, deflate', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['identity', 'none'],
    [undefined, 'none'],
  ];
  for (const [offered, expected] of answers) {
    const r = await get('/twinpath.js', offered);
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-encoding'] || 'none', expected, `offered ${offered}`);
    assert.equal(Number(r.headers['content-length']), r.body.length);
    assert.ok(decode[expected](r.body).equals(program), `the ${expected} form is the file`);
    if (expected !== 'none') assert.ok(r.body.length < program.length / 10, `the ${expected} form is small`);
  }
  const br = await get('/twinpath.js', 'br');
  const gz = await get('/twinpath.js', 'gzip');
  assert.ok(br.body.length <= gz.body.length, `brotli ${br.body.length} bytes, gzip ${gz.body.length}`);

  // Written over: the new bytes in every form, at once.
  const next = Buffer.from('var program = 2;\n'.repeat(4001));
  fs.writeFileSync(path.join(root, 'twinpath.js'), next);
  for (const [offered, expected] of [['br', 'br'], ['gzip', 'gzip']]) {
    const r = await get('/twinpath.js', offered);
    assert.ok(decode[expected](r.body).equals(next), `the ${expected} form follows the file written over`);
  }

  const picture = await get('/icon.png', 'gzip, br');
  assert.equal(picture.headers['content-encoding'], undefined, 'a picture goes as it is');
  assert.equal(picture.body.length, 7);
  const head = await get('/twinpath.js', 'br', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);

  for (const address of ['/../' + path.basename(root) + '-secret.txt', '/%2e%2e/' + path.basename(root) + '-secret.txt'])
    assert.notEqual((await get(address, 'br')).status, 200, `${address} is not served`);
  assert.equal((await get('/nothing.js', 'br')).status, 404);
  assert.equal((await get('/%E0%A4%A', 'br')).status, 400);
  console.log('serve: every encoding decodes to the file as it is now');
} finally {
  server.close();
  fs.rmSync(root, {recursive: true, force: true});
  fs.rmSync(path.join(root, '..', path.basename(root) + '-secret.txt'), {force: true});
}
