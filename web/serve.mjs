// Serves the built page (the files directly inside one folder, nothing below it) over HTTP.
//   node web/serve.mjs DIR [--port N] [--host ADDR]
// Port 0 (the default) takes a free one; the address defaults to 127.0.0.1. Prints the URL.
import { createServer } from 'node:http';
import { readdir, readFile } from 'node:fs/promises';
import { extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',  // needed for streaming compilation
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// Resolves with the listening server; its address() has the port taken.
export function serve(dir, { host = '127.0.0.1', port = 0 } = {}) {
  const root = resolve(dir);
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
      const body = await readFile(join(root, name));
      res.writeHead(200, {
        'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',  // a rebuilt page is picked up on reload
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
