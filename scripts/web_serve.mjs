// Serves the web build (build/web) on the loopback address, as a real web server
// would: the right types, and the compressed copy (.br or .gz) of each file when the
// browser accepts it.
//   node scripts/web_serve.mjs [--root DIR] [--host 127.0.0.1] [--port 8080] [--log yes]
// With --port 0 a free port is taken; the first line printed is the address. With
// --log yes every answer is printed as "STATUS BYTES PATH" (the body's bytes as sent).
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { root: path.join(here, '..', 'build', 'web'), host: '127.0.0.1', port: 8080, log: 'no' };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  const value = process.argv[i + 1];
  if (!(name in options) || value === undefined) {
    console.error(`web_serve: unknown option ${process.argv[i]} (use --root DIR, --host ADDRESS, --port N, --log yes)`);
    process.exit(2);
  }
  options[name] = name === 'port' ? Number(value) : value;
}
if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
  console.error('web_serve: --port must be a number from 0 to 65535');
  process.exit(2);
}
const root = path.resolve(options.root);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
};

async function isFile(file) {
  try {
    return (await fs.stat(file)).isFile();
  } catch {
    return false;
  }
}

const server = createServer(async (req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  // Nothing outside the build's folder is served, and the compressed copies only as such.
  if ((file !== root && !file.startsWith(root + path.sep)) || /\.(br|gz)$/.test(file) || !(await isFile(file))) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const accepts = String(req.headers['accept-encoding'] || '');
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  let body = file;
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp(`\\b${encoding}\\b`).test(accepts) && (await isFile(file + ext))) {
      headers['Content-Encoding'] = encoding;
      body = file + ext;
      break;
    }
  }
  // Browsers (and the service worker filling its cache) ask again with the tag: an
  // unchanged file costs no body.
  const stat = await fs.stat(body);
  headers.ETag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  if (req.headers['if-none-match'] === headers.ETag) {
    delete headers['Content-Type'];
    res.writeHead(304, headers).end();
    if (options.log === 'yes') console.log(`304 0 ${name}`);
    return;
  }
  const data = await fs.readFile(body);
  headers['Content-Length'] = data.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : data);
  if (options.log === 'yes') console.log(`200 ${req.method === 'HEAD' ? 0 : data.length} ${name}`);
});

server.listen(options.port, options.host, () => {
  const { port } = server.address();
  console.log(`http://${options.host}:${port}/`);
});
