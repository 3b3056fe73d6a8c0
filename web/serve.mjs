// A small static file server for the web build: correct types (WebAssembly must be served as
// application/wasm), brotli or gzip for clients that accept them, and cache rules that suit the
// page's versioned file names. Usage: node serve.mjs FOLDER [--host 127.0.0.1] [--port 8080]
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

// Each file's compressed forms, made once from its bytes and kept while its size and time stay.
// Brotli at its strongest takes about a second for the program, so it is made off the main
// thread, for every file as soon as the server starts; a request that comes first waits for it.
const compressed = new Map();  // path -> {mtimeMs, size, br: Promise<Buffer>, gzip: Buffer}

function formsOf(file, stat) {
  const kept = compressed.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept;
  const bytes = fs.readFileSync(file);
  const forms = {
    mtimeMs: stat.mtimeMs,
    size: stat.size,
    br: new Promise((resolve, reject) => zlib.brotliCompress(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    }}, (err, body) => (err ? reject(err) : resolve(body)))),
    gzip: null,
    bytes,
  };
  forms.br.catch(() => {});
  compressed.set(file, forms);
  return forms;
}

function gzipOf(forms) {
  if (!forms.gzip) forms.gzip = zlib.gzipSync(forms.bytes, {level: 9});
  return forms.gzip;
}

// Whether an Accept-Encoding header takes `coding`: named (or "*") with a weight above zero.
export function accepts(header, coding) {
  let named = null, any = null;
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const weight = q === undefined ? 1 : Number(q.slice(2));
    if (name === coding) named = weight;
    else if (name === '*') any = weight;
  }
  const weight = named !== null ? named : any;
  return weight !== null && weight > 0;
}

// Starts the compressed forms of every file of `dir` (and its folders) that compresses; adds to
// `made` a promise of each.
function startCompressing(dir, made = []) {
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) startCompressing(file, made);
    else if (entry.isFile() && COMPRESSIBLE.has(path.extname(file))) made.push(formsOf(file, fs.statSync(file)).br);
  }
  return made;
}

// Serves `root`; resolves with the listening server. `server.bytesSent` counts every byte of
// every response body and header block, so a test can tell what a visit transferred; a
// measurement that sets `server.onResponse(url, bytes)` hears of each response as it is sent,
// and one that times the first request awaits `server.compressed` (every file's forms made).
export function startServer(root, host = '127.0.0.1', port = 8080) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => handle(root, req, res, server));
  server.bytesSent = 0;
  server.compressed = Promise.allSettled(startCompressing(root));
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
    const reply = (body, encoding) => {
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      const out = req.method === 'HEAD' ? undefined : body;
      sent(server, req.url, (out ? out.length : 0) + JSON.stringify(headers).length);
      res.end(out);
    };
    const offered = req.headers['accept-encoding'];
    if (!COMPRESSIBLE.has(ext)) {
      reply(fs.readFileSync(file), null);
      return;
    }
    const forms = formsOf(file, stat);
    if (accepts(offered, 'br')) {
      forms.br.then((body) => reply(body, 'br'), () => reply(gzipOf(forms), 'gzip'));
    } else if (accepts(offered, 'gzip')) {
      reply(gzipOf(forms), 'gzip');
    } else {
      reply(forms.bytes, null);
    }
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
