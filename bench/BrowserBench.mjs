// The browser build's speed in headless Chromium with software WebGL 2, as a 540×960 phone
// and as a DPR 3 one: time from navigation to the first frame, frames per second while the
// autopilot races and the CPU each kind of browser process spends on a frame; then the size
// of each file as it lies and as it is sent.
//   node bench/BrowserBench.mjs SITE NODE_MODULES [SECONDS]
import { readdir, readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';

import { serve } from '../web/serve.mjs';
import { launchPhone } from '../tests/web/PhoneBrowser.mjs';

const [site, modules, seconds = '10'] = process.argv.slice(2);
if (!site || !modules || !(Number(seconds) > 0)) {
  console.error('usage: node bench/BrowserBench.mjs SITE NODE_MODULES [SECONDS]');
  process.exit(2);
}

// CPU seconds used so far by the processes of the browser that has `marker` on its command
// line, by kind (gpu-process, renderer, ...), read from /proc: on a shared machine the frame
// rate follows the load, the CPU per frame much less.
async function cpuByKind(marker) {
  const tick = 100;  // USER_HZ on Linux
  const procs = [];
  for (const name of await readdir('/proc').catch(() => [])) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const [cmd, st] = await Promise.all([readFile(`/proc/${name}/cmdline`, 'utf8'), readFile(`/proc/${name}/stat`, 'utf8')]);
      const f = st.slice(st.lastIndexOf(')') + 2).split(' ');
      procs.push({ pid: Number(name), ppid: Number(f[1]), cmd, cpu: (Number(f[11]) + Number(f[12])) / tick });
    } catch {}  // gone meanwhile
  }
  const ours = new Set(procs.filter((p) => p.cmd.includes(marker)).map((p) => p.pid));
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!ours.has(p.pid) && ours.has(p.ppid)) ours.add(p.pid), (grew = true);
  }
  const kinds = {};
  for (const p of procs.filter((p) => ours.has(p.pid))) {
    const kind = (p.cmd.match(/--type=([a-z-]+)/) || [, 'browser'])[1];
    kinds[kind] = (kinds[kind] || 0) + p.cpu;
  }
  return kinds;
}

// The page's two phones: the 540×960 the game is made for, and a DPR 3 phone (360×640 CSS
// pixels), which draws within the same pixel budget.
const PHONES = [
  { name: '540x960 DPR 1', width: 540, height: 960, scale: 1 },
  { name: '360x640 DPR 3', width: 360, height: 640, scale: 3 },
];

const server = await serve(site);
const mb = (n) => (n / 1048576).toFixed(2) + ' MiB';
try {
  for (const phone of PHONES) {
    const marker = `--hillrush-bench=${process.pid}-${phone.scale}`;
    const { browser, page } = await launchPhone(modules, { ...phone, args: [marker] });
    try {
      const status = () => page.evaluate(() => window.hillrush.status());
      await page.goto(`http://127.0.0.1:${server.address().port}/?autopilot&seed=1`);
      await page.waitForFunction(() => window.hillrush.firstFrameMs !== null, null, { timeout: 60000 });
      const firstFrameMs = await page.evaluate(() => window.hillrush.firstFrameMs);
      const loadMs = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
      const backing = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      await page.waitForFunction(() => window.hillrush.status().trace.startMove === true, null, { timeout: 60000 });

      const cpu0 = await cpuByKind(marker);
      const from = await status();
      const t0 = Date.now();
      await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
      const to = await status();
      const cpu1 = await cpuByKind(marker);
      const wall = (Date.now() - t0) / 1000;
      const frames = to.result.frames - from.result.frames;
      const game = to.result.game_seconds - from.result.game_seconds;
      console.log(`${phone.name}: canvas ${phone.width}x${phone.height} CSS pixels drawn at ${backing[0]}x${backing[1]}`);
      console.log(`  first frame      ${firstFrameMs.toFixed(0)} ms after navigation (page load event ${loadMs.toFixed(0)} ms)`);
      console.log(`  autopilot racing ${(frames / wall).toFixed(1)} fps over ${wall.toFixed(1)} s (${frames} frames, ${game.toFixed(1)} game s, outcome ${to.result.outcome})`);
      const perFrame = Object.keys(cpu1).filter((k) => cpu1[k] - (cpu0[k] || 0) > 0.01)
          .map((k) => `${k} ${(((cpu1[k] - (cpu0[k] || 0)) / frames) * 1000).toFixed(1)}`).join(', ');
      console.log(`  cpu per frame    ${perFrame} ms (all threads of each kind of process)`);
    } finally {
      await browser.close();
    }
  }
  // What a first visit downloads: each file as it lies and as the server sends it compressed.
  const port = server.address().port;
  const sizes = [];
  for (const name of ['index.html', 'hillrush.js', 'hillrush.wasm', 'hillrush.data']) {
    const plain = (await stat(join(site, name))).size;
    const res = await fetch(`http://127.0.0.1:${port}/${name}`, { headers: { 'Accept-Encoding': 'br' } });
    const sent = Number(res.headers.get('content-length'));  // the body itself comes decoded
    await res.arrayBuffer();
    sizes.push(`${name} ${mb(plain)} (sent ${mb(sent)})`);
  }
  console.log(`files              ${sizes.join(', ')}`);
} finally {
  server.close();
}
