// A small static file server for the web build: correct types (WebAssembly must be served as
// application/wasm), gzip for clients that accept it, and cache rules that suit the page's
// versioned file names. Usage: node serve.mjs FOLDER [--host 127.0.0.1] [--port 8080]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.webmanifest', '.json', '.css', '.txt']);

const gzipped = new Map();  // path -> {mtimeMs, body}

function gzipOf(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), {level: 9});
  gzipped.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, body});
  return body;
}

// Serves `root`; resolves with the listening server. `server.bytesSent` counts every byte of
// every response body and header block, so a test can tell what a visit transferred; a
// measurement that sets `server.onResponse(url, bytes)` hears of each response as it is sent.
export function startServer(root, host = '127.0.0.1', port = 8080) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => handle(root, req, res, server));
  server.bytesSent = 0;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function sent(server, url, bytes) {
  server.bytesSent += bytes;
  if (server.onResponse) server.onResponse(url, bytes);
}

function handle(root, req, res, server) {
  const url = new URL(req.url, 'http://localhost');
  let rel;
  try {
    rel = decodeURIComponent(url.pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const ext = path.extname(file);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Versioned files never change; everything else is checked again on each visit.
      'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
      'Last-Modified': stat.mtime.toUTCString(),
    };
    if (req.headers['if-modified-since'] === headers['Last-Modified']) {
      sent(server, req.url, JSON.stringify(headers).length);
      res.writeHead(304, headers).end();
      return;
    }
    let body;
    if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipOf(file, stat);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    const out = req.method === 'HEAD' ? undefined : body;
    sent(server, req.url, (out ? out.length : 0) + JSON.stringify(headers).length);
    res.end(out);
  });
}

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || '.';
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  startServer(root, host, port).then((server) => {
    const address = server.address();
    console.log(`Serving ${path.resolve(root)} on http://${address.address}:${address.port}/`);
    if (address.address === '0.0.0.0')
      console.log('Open http://<this computer\'s address>:' + address.port + '/ on a phone of the same network.');
  });
}
