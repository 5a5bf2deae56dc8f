// Finishes the web build's folder: writes the service worker with this build's name
// and file list, and a .br and a .gz copy of every file worth compressing.
//   node scripts/web_pack.mjs DIR
import { createHash } from 'node:crypto';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: web_pack.mjs DIR');
  process.exit(2);
}
const names = (await fs.readdir(dir)).filter((n) => !/\.(br|gz)$/.test(n) && n !== 'sw.js' && n !== 'sw.js.in').sort();
const hash = createHash('sha256');
for (const name of names) hash.update(name).update(await fs.readFile(path.join(dir, name)));
const build = hash.digest('hex').slice(0, 16);

// index.html is kept as "./" too: that is the address a player opens.
const files = ['./', ...names.map((n) => './' + n)];
const template = await fs.readFile(path.join(dir, 'sw.js.in'), 'utf8');
await fs.writeFile(path.join(dir, 'sw.js'),
                   template.replace('@BUILD@', build).replace('@FILES@', JSON.stringify(files, null, 2)));
await fs.unlink(path.join(dir, 'sw.js.in'));

let raw = 0, packed = 0;
for (const name of [...names, 'sw.js']) {
  const file = path.join(dir, name);
  const data = await fs.readFile(file);
  raw += data.length;
  if (/\.png$/.test(name)) {
    packed += data.length;  // already compressed
    continue;
  }
  const br = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  const gz = zlib.gzipSync(data, { level: 9 });
  await fs.writeFile(file + '.br', br);
  await fs.writeFile(file + '.gz', gz);
  packed += br.length;
}
console.log(`web build ${build}: ${names.length} files, ${(raw / 1e6).toFixed(2)} MB, ` +
            `${(packed / 1e6).toFixed(2)} MB as sent (brotli)`);
