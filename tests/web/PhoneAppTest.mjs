// The page as a phone app: the money in the browser's storage survives a reload right after
// Claim and two tabs earning at once, the words on a touch screen speak of taps, a phone held
// sideways is asked to turn, a high-density screen draws within the pixel budget, the
// cut-down fonts keep every character the game writes, and the page is kept for offline
// play and replaced once on an update.
//   node tests/web/PhoneAppTest.mjs SITE NODE_MODULES
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';
import { launchPhone } from './PhoneBrowser.mjs';

const SOURCE = join(dirname(fileURLToPath(import.meta.url)), '../..');
const [site, modules] = process.argv.slice(2);
if (!site || !modules) {
  console.error('usage: node tests/web/PhoneAppTest.mjs SITE NODE_MODULES');
  process.exit(2);
}

// Generous: the test shares the machine with the rest of the suite, and WebGL is software.
// Every wait is on the game's own state; this only bounds a page that never gets there.
const WAIT_MS = 240000;
const waitFor = (page, fn, arg) => page.waitForFunction(fn, arg, { timeout: WAIT_MS, polling: 50 });

// The stored money as the storage holds it, read past the game.
const storedMoney = (page) => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('/prefs');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/prefs/prefs.json');
    get.onerror = () => fail(get.error);
    get.onsuccess = () => {
      open.result.close();
      done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)).AllMoney ?? 0 : 0);
    };
  };
}));

// The page's own hidden state, as the browser would set it.
function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

test('the page as a phone app', async (t) => {
  const server = await serve(site);
  const { browser, page } = await launchPhone(modules);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const errors = [];
  const watch = (p) => {
    p.on('pageerror', (e) => errors.push(e.stack || String(e)));
    p.on('console', (m) => m.type() === 'error' && !/^hillrush: (info|warning|error): /.test(m.text()) && errors.push(m.text()));
  };
  watch(page);
  const url = (query) => `http://127.0.0.1:${server.address().port}/?${query}`;
  const status = (p = page) => p.evaluate(() => window.hillrush.status());
  const load = (p) => waitFor(p, () => window.hillrush.firstFrameMs !== null);
  // The practice run has no traffic or stones: the autopilot wins it however slow the page.
  const race = (seed) => url(`autopilot&seed=${seed}&level=levels/practice.json`);

  await t.test('a touch screen hears of taps, not keys; sideways it asks to be turned', async () => {
    // Straight to the ready screen, whose words this is about.
    await page.goto(url('seed=1&level=levels/practice.json&title=off'));
    await load(page);
    await waitFor(page, () => window.hillrush.uiRect('HintSub'));
    const hint = await page.evaluate(() => [window.hillrush.uiRect('Hint'), window.hillrush.uiRect('HintSub')]);
    assert.equal(hint[0].text, 'TAP TO START');
    assert.match(hint[1].text, /drag to steer/);
    assert.doesNotMatch(hint[1].text, /key|\u2190/, 'no keys named on a phone');
    assert.equal(await page.locator('#turn').isVisible(), false, 'no hint upright');
    await page.setViewportSize({ width: 844, height: 390 });
    try {
      const [canvas, turn] = [await page.locator('#canvas').boundingBox(), await page.locator('#turn').boundingBox()];
      assert.ok(turn, 'the hint shows sideways');
      assert.equal(await page.locator('#turn').textContent(), '\u21bbturn your phone');
      assert.ok(Math.abs(canvas.height - 390) < 1 && Math.abs(canvas.width - 390 * 9 / 16) < 1, `canvas ${JSON.stringify(canvas)}`);
      assert.ok(turn.x + turn.width <= canvas.x + 0.5, `the hint beside the game, not on it: ${JSON.stringify(turn)}`);
    } finally {
      await page.setViewportSize({ width: 540, height: 960 });
    }
  });

  await t.test('a reload right after Claim keeps the money', async () => {
    await page.goto(race(2));
    await load(page);
    const before = (await status()).prefs.AllMoney;
    // Claim sets the total at once and asks for the save; reload in that very moment.
    const handle = await waitFor(page, (m) => {
      const s = window.hillrush.status();
      return s && s.prefs.AllMoney > m && s.prefs.AllMoney;
    }, before);
    const paid = await handle.jsonValue();
    await page.reload();
    await load(page);
    assert.equal((await status()).prefs.AllMoney, paid);
    assert.equal(await storedMoney(page), paid);
  });

  await t.test('two tabs earning at once keep every coin, and each shows the stored total', async () => {
    const tabs = [page, await page.context().newPage()];
    watch(tabs[1]);
    await Promise.all(tabs.map((p, i) => p.goto(race(10 + i))));
    await Promise.all(tabs.map(load));
    const start = await storedMoney(page);
    // Each tab races until it has won and is in its next race, then is hidden in that same
    // turn of the page: no frame runs after, so every race it paid is in its list.
    await Promise.all(tabs.map((p) => waitFor(p, (hide) => {
      const h = window.hillrush, s = h.status();
      if (!s || !h.races.some((r) => r.outcome === 'win')) return false;
      if (s.result.scene !== 'MainScene' || !s.trace.startMove || s.trace.isFinish || s.trace.isDie) return false;
      eval(`(${hide})`)(true);
      return true;
    }, setHidden.toString())));
    await Promise.all(tabs.map((p) => waitFor(p, () => !window.hillrush.prefsSaving)));
    let earned = 0;
    for (const p of tabs)
      for (const r of await p.evaluate(() => window.hillrush.races))
        if (r.outcome === 'win') earned += r.race_money * r.multiplier;
    assert.ok(earned > 0);
    const stored = await storedMoney(page);
    assert.equal(stored, start + earned, 'the stored total is the sum of what both tabs earned');
    // Each tab takes up the other's save as it lands.
    await Promise.all(tabs.map((p) => waitFor(p, (m) => window.hillrush.status().prefs.AllMoney === m, stored)));

    // Back on screen, the race waits under a pause that speaks of a tap alone.
    await tabs[1].evaluate((f) => eval(`(${f})`)(false), setHidden.toString());
    const words = await waitFor(tabs[1], () => {
      const r = window.hillrush.uiRect('Resume');
      return r && r.text;
    });
    assert.equal(await words.jsonValue(), 'tap to resume');
    await tabs[1].close();
  });

  await t.test('a high-density phone draws within the pixel budget', async () => {
    const context = await browser.newContext({
      viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const p = await context.newPage();
    watch(p);
    await p.goto(url('seed=1&level=levels/practice.json'));
    await load(p);
    const size = await p.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
    });
    assert.deepEqual(size.slice(2), [360, 640]);
    // 540x960 at most: 1.5 of the 3 device pixels a CSS pixel, more than the CSS pixels alone.
    assert.ok(size[0] * size[1] <= 540 * 960 && size[0] >= 539 && size[1] >= 959, `backing store ${size}`);
    await context.close();
  });

  await t.test('every character the game writes is in the page\'s fonts', async () => {
    // The words in the code's string literals, but for its log lines, which no screen
    // shows; numbers and names are made of ASCII.
    const chars = new Set();
    for (let c = 0x20; c < 0x7f; ++c) chars.add(String.fromCharCode(c));
    const files = [];
    const walk = async (dir) => {
      for (const e of await readdir(dir, { withFileTypes: true })) {
        const path = join(dir, e.name);
        if (e.isDirectory()) await walk(path);
        else if (/\.(cpp|h)$/.test(e.name)) files.push(path);
      }
    };
    for (const dir of ['engine', 'framework', 'game', 'content', 'app']) await walk(join(SOURCE, dir));
    for (const path of files)
      for (const line of (await readFile(path, 'utf8')).split('\n')) {
        if (/Log(Error|Warning)?\(|Debug::Log|std::cerr|console\./.test(line)) continue;
        for (const [, literal] of line.matchAll(/"((?:[^"\\]|\\.)*)"/g)) {
          const text = literal.replace(/\\u([0-9a-fA-F]{4})/g, (_, h) => String.fromCodePoint(parseInt(h, 16)))
            .replace(/\\U([0-9a-fA-F]{8})/g, (_, h) => String.fromCodePoint(parseInt(h, 16)))
            .replace(/\\./g, '');
          for (const ch of text) if (ch.codePointAt(0) >= 0x20) chars.add(ch);
        }
      }
    const all = [...chars].join('');
    assert.ok(all.includes('\u2191') && all.includes('\u00b7'), 'the ready screen\'s arrows and dots are among them');
    const missingOf = (text) => page.evaluate((t) => window.hillrush.missingGlyphs(t), text);
    const missing = await missingOf(all);
    assert.equal(missing, '', `characters the page's fonts lack: ${JSON.stringify(missing)}`);
    assert.equal(await missingOf('a\u2605b'), '\u2605', 'a character the fonts were cut without is found missing');
  });

  await t.test('a second visit starts offline, and an update replaces the cache once', async () => {
    // A copy of the page of its own, to change as a rebuilt one would be.
    const dir = await mkdtemp(join(tmpdir(), 'hr-offline-'));
    t.after(() => rm(dir, { recursive: true, force: true }));
    for (const e of await readdir(site, { withFileTypes: true }))
      if (e.isFile()) await copyFile(join(site, e.name), join(dir, e.name));
    const own = await serve(dir);
    t.after(() => own.close());
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
    t.after(() => context.close());
    const p = await context.newPage();
    watch(p);
    const at = `http://127.0.0.1:${own.address().port}/?seed=1&level=levels/practice.json`;
    await p.goto(at);
    await load(p);
    await waitFor(p, () => window.hillrush.offline === 'ready');
    const cacheNames = () => p.evaluate(() => caches.keys());
    const first = await cacheNames();
    assert.equal(first.length, 1);

    await context.setOffline(true);
    try {
      await p.goto(at);
      await load(p);
      assert.equal(await p.evaluate(() => !!navigator.serviceWorker.controller), true, 'started from the kept files');
    } finally {
      await context.setOffline(false);
    }

    // The update: a changed page and so a changed worker, as the build writes it.
    const worker = await readFile(join(dir, 'service-worker.js'), 'utf8');
    const listed = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
    const index = await readFile(join(dir, 'index.html'), 'utf8');
    // (A mark the game leaves alone: it sets the document's title itself.)
    const mark = '<meta name="hillrush-version" content="updated">';
    await writeFile(join(dir, 'index.html'), index.replace('<meta charset="utf-8">', '<meta charset="utf-8">' + mark));
    execFileSync(process.execPath, [join(SOURCE, 'web/MakeServiceWorker.mjs'), dir, join(SOURCE, 'web/ServiceWorker.js'), ...listed]);
    await p.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new worker takes over once it holds every file; the old cache goes with it.
    for (const end = Date.now() + WAIT_MS; ; await new Promise((done) => setTimeout(done, 50))) {
      const names = await cacheNames();
      if (names.length === 1 && names[0] !== first[0]) break;
      assert.ok(Date.now() < end, `the new version's cache alone: ${names}`);
    }
    await p.goto(at);
    await load(p);
    assert.equal(await p.evaluate(() => document.querySelector('meta[name="hillrush-version"]')?.content), 'updated');
    assert.equal((await cacheNames()).length, 1);
  });

  assert.deepEqual(errors, [], 'no errors on the pages');
});
