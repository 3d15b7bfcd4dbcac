// Writes the built page's service worker: web/ServiceWorker.js with the page's files and
// their version (a hash of them all) filled in.
//   node web/MakeServiceWorker.mjs SITE TEMPLATE FILE...
// The worker is rewritten only when it changes, so an unchanged page keeps its validators.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

const [site, template, ...files] = process.argv.slice(2);
if (!site || !template || !files.length) {
  console.error('usage: node web/MakeServiceWorker.mjs SITE TEMPLATE FILE...');
  process.exit(2);
}
const hash = createHash('sha256');
for (const name of files) {
  hash.update(name + '\0');
  hash.update(readFileSync(join(site, name)));
}
const version = hash.digest('hex').slice(0, 16);
const text = readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace('@FILES@', JSON.stringify(files));
const out = join(site, 'service-worker.js');
if (!existsSync(out) || readFileSync(out, 'utf8') !== text) writeFileSync(out, text);
