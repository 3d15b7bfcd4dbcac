// The browser build's speed in headless Chromium with software WebGL 2, as a 540×960 phone:
// time from navigation to the first frame, and frames per second while the autopilot races.
//   node bench/BrowserBench.mjs SITE NODE_MODULES [SECONDS]
import { stat } from 'node:fs/promises';
import { join } from 'node:path';

import { serve } from '../web/serve.mjs';
import { launchPhone } from '../tests/web/PhoneBrowser.mjs';

const [site, modules, seconds = '10'] = process.argv.slice(2);
if (!site || !modules || !(Number(seconds) > 0)) {
  console.error('usage: node bench/BrowserBench.mjs SITE NODE_MODULES [SECONDS]');
  process.exit(2);
}

const server = await serve(site);
const { browser, page } = await launchPhone(modules);
try {
  const status = () => page.evaluate(() => window.hillrush.status());
  await page.goto(`http://127.0.0.1:${server.address().port}/?autopilot&seed=1`);
  await page.waitForFunction(() => window.hillrush.firstFrameMs !== null, null, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => window.hillrush.firstFrameMs);
  const loadMs = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  await page.waitForFunction(() => window.hillrush.status().trace.startMove === true, null, { timeout: 60000 });

  const from = await status();
  const t0 = Date.now();
  await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
  const to = await status();
  const wall = (Date.now() - t0) / 1000;
  const frames = to.result.frames - from.result.frames;
  const game = to.result.game_seconds - from.result.game_seconds;
  const wasm = (await stat(join(site, 'hillrush.wasm'))).size;
  const data = (await stat(join(site, 'hillrush.data'))).size;
  const js = (await stat(join(site, 'hillrush.js'))).size;
  const mb = (n) => (n / 1048576).toFixed(2) + ' MiB';
  console.log(`first frame        ${firstFrameMs.toFixed(0)} ms after navigation (page load event ${loadMs.toFixed(0)} ms)`);
  console.log(`autopilot racing   ${(frames / wall).toFixed(1)} fps over ${wall.toFixed(1)} s (${frames} frames, ${game.toFixed(1)} game s, outcome ${to.result.outcome})`);
  console.log(`files              hillrush.wasm ${mb(wasm)}, hillrush.js ${mb(js)}, hillrush.data ${mb(data)}`);
} finally {
  await browser.close();
  server.close();
}
