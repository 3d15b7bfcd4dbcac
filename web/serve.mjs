// Serves the built page (the files directly inside one folder, nothing below it) over HTTP.
//   node web/serve.mjs DIR [--port N] [--host ADDR]
// Port 0 (the default) takes a free one; the address defaults to 127.0.0.1. Prints the URL.
// Files go out compressed where the browser accepts it (brotli, else gzip), with an ETag and
// Last-Modified, and a request that names the copy it has gets "304 Not Modified": a return
// visit downloads nothing unchanged.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readdir, readFile, stat } from 'node:fs/promises';
import { extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, gzipSync, constants as zlib } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',  // needed for streaming compilation
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// Already compressed: sent as they are.
const PACKED = new Set(['.png']);

// Which encoding of those the request accepts we send: brotli first, then gzip.
export function pickEncoding(accept = '') {
  const q = {};
  for (const part of accept.toLowerCase().split(',')) {
    const [name, ...params] = part.trim().split(';');
    const weight = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    q[name] = weight ? Number(weight.slice(2)) : 1;
  }
  const ok = (name) => (q[name] ?? (q['*'] ?? 0)) > 0;
  return ok('br') ? 'br' : ok('gzip') ? 'gzip' : 'identity';
}

// Whether the copy the request names (If-None-Match first, else If-Modified-Since) is current.
function fresh(req, etag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined)
    return match.trim() === '*' || match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

// Resolves with the listening server; its address() has the port taken.
export function serve(dir, { host = '127.0.0.1', port = 0 } = {}) {
  const root = resolve(dir);
  // Each file's bytes in each encoding, kept until the file changes.
  const cache = new Map();
  const load = async (name) => {
    const path = join(root, name);
    const info = await stat(path);
    const key = `${info.mtimeMs}:${info.size}`;
    let entry = cache.get(name);
    if (!entry || entry.key !== key) {
      const body = await readFile(path);
      const hash = createHash('sha256').update(body).digest('base64url').slice(0, 22);
      entry = { key, modified: info.mtimeMs, hash, bodies: { identity: body } };
      cache.set(name, entry);
    }
    return entry;
  };
  const encoded = (entry, encoding) => {
    if (!entry.bodies[encoding]) {
      const body = entry.bodies.identity;
      entry.bodies[encoding] = encoding === 'br'
        ? brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } })
        : gzipSync(body, { level: 9 });
    }
    return entry.bodies[encoding];
  };

  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://page').pathname).slice(1) || 'index.html';
    } catch {
      res.writeHead(400).end();
      return;
    }
    // Only a file that the folder itself lists: no subfolders, no dot files, no "..".
    let files = [];
    try {
      files = (await readdir(root, { withFileTypes: true })).filter((e) => e.isFile()).map((e) => e.name);
    } catch {}
    if (name.startsWith('.') || !files.includes(name)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    try {
      const entry = await load(name);
      const encoding = PACKED.has(extname(name)) ? 'identity' : pickEncoding(req.headers['accept-encoding']);
      const etag = `"${entry.hash}${encoding === 'identity' ? '' : '-' + encoding}"`;
      const headers = {
        'ETag': etag,
        'Last-Modified': new Date(entry.modified).toUTCString(),
        'Cache-Control': 'no-cache',  // always asked again, so a rebuilt page is picked up
        'Vary': 'Accept-Encoding',
      };
      if (fresh(req, etag, entry.modified)) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = encoding === 'identity' ? entry.bodies.identity : encoded(entry, encoding);
      res.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
        'Content-Length': body.length,
        ...(encoding === 'identity' ? {} : { 'Content-Encoding': encoding }),
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(500).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const options = { host: '127.0.0.1', port: 0 };
  let dir = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port' || args[i] === '--host') {
      const value = args[++i];
      if (value === undefined) {
        console.error(`serve: ${args[i - 1]} needs a value`);
        process.exit(2);
      }
      options[args[i - 1].slice(2)] = value;
    } else if (dir === null) {
      dir = args[i];
    } else {
      console.error(`serve: unexpected argument '${args[i]}'`);
      process.exit(2);
    }
  }
  const port = Number(options.port);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs DIR [--port 0-65535] [--host ADDR]');
    process.exit(2);
  }
  try {
    const server = await serve(dir, { host: options.host, port });
    const { address, port: taken } = server.address();
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`serving ${resolve(dir)} on http://${shown}:${taken}/ (Ctrl+C stops)`);
  } catch (e) {
    console.error(`serve: cannot listen on ${options.host}:${port} (${e.message})`);
    process.exit(1);
  }
}
