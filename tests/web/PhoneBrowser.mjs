// Debian's Chromium, headless, as a 540×960 phone: software WebGL 2 (no GPU needed) and a
// touch screen driven through the DevTools protocol. Shared by the browser test and benchmark.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { existsSync } from 'node:fs';

const CHROMIUM = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'];

// `modules` is the node_modules folder that holds playwright-core; `scale` is the device
// pixel ratio; `args` go to Chromium.
export async function launchPhone(modules, { width = 540, height = 960, scale = 1, args: extra = [] } = {}) {
  const { chromium } = createRequire(join(resolve(modules), 'noop.js'))('playwright-core');
  const executablePath = CHROMIUM.find((p) => existsSync(p));
  if (!executablePath) throw new Error('Chromium is not installed (run scripts/setup)');
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', ...extra];
  // Chromium refuses to start its sandbox as root; nowhere else is it turned off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath, args, headless: true });
  try {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    let last = null;
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    // One finger, in CSS pixels from the top-left.
    const touch = {
      async down(x, y) { last = { x, y }; await send('touchStart', [{ x, y, id: 0 }]); },
      async move(x, y, steps = 1) {
        const from = last;
        for (let i = 1; i <= steps; ++i) {
          last = { x: from.x + ((x - from.x) * i) / steps, y: from.y + ((y - from.y) * i) / steps };
          await send('touchMove', [{ ...last, id: 0 }]);
          await new Promise((done) => setTimeout(done, 16));
        }
      },
      async up() { last = null; await send('touchEnd', []); },
      async tap(x, y) {
        await touch.down(x, y);
        await new Promise((done) => setTimeout(done, 60));
        await touch.up();
      },
    };
    return { browser, page, touch };
  } catch (e) {
    await browser.close();
    throw e;
  }
}
