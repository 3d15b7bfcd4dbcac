// The page as a phone app: the money in the browser's storage survives a reload right after
// Claim and two tabs earning at once, the words on a touch screen speak of taps, a phone held
// sideways is asked to turn, and a high-density screen draws within the pixel budget.
//   node tests/web/PhoneAppTest.mjs SITE NODE_MODULES
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { serve } from '../../web/serve.mjs';
import { launchPhone } from './PhoneBrowser.mjs';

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
    await page.goto(url('seed=1&level=levels/practice.json'));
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

  assert.deepEqual(errors, [], 'no errors on the pages');
});
