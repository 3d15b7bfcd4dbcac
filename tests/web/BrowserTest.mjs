// The page in headless Chromium with a touch screen, as a phone would play it: the first frame
// shows the sky and the road, a tap wakes the sound, a setting outlives a reload, a hidden
// page stops, a tap starts the race and a drag steers the racer sideways; the tube ride is
// chosen on the ready screen and a drag takes its racer up a side board.
// Each subtest sets up the state it needs and waits on the game's own state (frames, game
// time, the race's flags), never on the clock: on a busy machine the page runs slowly, and
// whatever a subtest waited for must still be true when the next one starts.
//   node tests/web/BrowserTest.mjs SITE NODE_MODULES [OUT_DIR]
// SITE is build-web (scripts/web builds it), NODE_MODULES holds playwright-core, OUT_DIR
// receives the screenshot (default: the current folder).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';

import { decodePng } from './PngPixels.mjs';
import { serve } from '../../web/serve.mjs';
import { launchPhone } from './PhoneBrowser.mjs';

const [site, modules, outDir = '.'] = process.argv.slice(2);
if (!site || !modules) {
  console.error('usage: node tests/web/BrowserTest.mjs SITE NODE_MODULES [OUT_DIR]');
  process.exit(2);
}

// Only a safety net for a page that stopped: nothing here waits on the clock.
const WAIT_MS = 120000;

// Mean colour and luminance spread of a part of the picture (fractions of its size).
function area(img, y0, y1, x0 = 0, x1 = 1) {
  let n = 0, r = 0, g = 0, b = 0, l = 0, l2 = 0;
  for (let y = Math.floor(y0 * img.height); y < Math.floor(y1 * img.height); y += 2)
    for (let x = Math.floor(x0 * img.width); x < Math.floor(x1 * img.width); x += 2) {
      const [pr, pg, pb] = img.at(x, y);
      const lum = 0.3 * pr + 0.59 * pg + 0.11 * pb;
      r += pr, g += pg, b += pb, l += lum, l2 += lum * lum, ++n;
    }
  return { r: r / n, g: g / n, b: b / n, lum: l / n, spread: Math.sqrt(Math.max(0, l2 / n - (l / n) ** 2)) };
}

test('the page plays like the phone game', async (t) => {
  const server = await serve(site);
  const { browser, page, touch } = await launchPhone(modules);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.stack || String(e)));
  // The engine's log reaches the console too; its lines are the game's, not page faults.
  const engineLog = /^hillrush: (info|warning|error): /;
  page.on('console', (m) => m.type() === 'error' && !engineLog.test(m.text()) && errors.push(m.text()));
  page.on('response', (r) => r.status() >= 400 && errors.push(`${r.status()} ${r.url()}`));

  const status = () => page.evaluate(() => window.hillrush.status());
  // Polls the page's status until `check` holds; fails with the last status seen.
  const until = async (what, check) => {
    const end = Date.now() + WAIT_MS;
    let last;
    while (Date.now() < end) {
      last = await status();
      if (last && check(last)) return last;
      assert.ok(!last || !last.trace.isDie, `the racer died while waiting for: ${what}`);
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.fail(`${what}: not within ${WAIT_MS} ms; last status ${JSON.stringify(last)}`);
  };
  // The page opens on the title; one tap on RACE leads to the ready screen.
  const load = async () => {
    await page.waitForFunction(() => window.hillrush.firstFrameMs !== null, null, { timeout: WAIT_MS });
    assert.equal(await page.locator('#message').isHidden(), true, 'the "loading" text is gone');
    await until('the title screen', (s) => s.trace.menu === 'title');
    const race = await page.evaluate(() => window.hillrush.uiRect('RaceBtn'));
    assert.ok(race, 'the title has a RACE button');
    await tap(race.x + race.width / 2, race.y + race.height / 2);
    await until('the ready screen after one tap on RACE', (s) => s.trace.menu === '' && !s.trace.startMove);
  };
  // Waits until the game has drawn `n` more frames.
  const frames = async (n, what = `${n} frames`) => {
    const from = (await status()).result.frames;
    return until(what, (s) => s.result.frames >= from + n);
  };
  // Waits for `n` of the browser's animation frames: time passing for the page whether or not
  // the game draws, counted as the page counts it.
  const browserFrames = (n) => page.evaluate((n) => new Promise((done) => {
    let left = n;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
  // A finger down and up with a game frame between, as a person taps however slow the page.
  const tap = async (x, y) => {
    await touch.down(x, y);
    try {
      await frames(1);
    } finally {
      await touch.up();
    }
  };
  // The practice run freshly loaded, on its ready screen.
  const readyScreen = async () => {
    await page.reload();
    await load();
    await frames(2);
    assert.equal((await status()).trace.startMove, false, 'the race waits for a tap');
  };
  // A race started by a tap, a second of game time under way and far from the finish.
  const raceUnderWay = async () => {
    await readyScreen();
    await tap(270, 600);
    const started = await until('the race starts on a tap', (s) => s.trace.startMove);
    const going = await until('a second of racing', (s) => s.result.game_seconds >= started.result.game_seconds + 1);
    assert.ok(!going.trace.isFinish && !going.trace.getScoreBoard, `mid course: ${JSON.stringify(going.trace)}`);
    return going;
  };

  // Headless Chromium lets sound play without a gesture; to see the page wake it on a tap,
  // the test keeps the game's audio contexts and suspends them as a phone would.
  await page.addInitScript(() => {
    const Native = window.AudioContext;
    window.testAudio = [];
    window.AudioContext = class extends Native {
      constructor(...args) { super(...args); window.testAudio.push(this); }
    };
  });
  const suspendAudio = () => page.evaluate(() => Promise.all(window.testAudio.map((c) => c.suspend())));
  const audio = () => page.evaluate(() => window.hillrush.audio);
  // Resuming sound is asynchronous: the tap or the return only starts it.
  const soundRuns = () => page.waitForFunction(() => window.hillrush.audio === 'running', null, { timeout: WAIT_MS });

  // The practice run has no traffic or stones, so the drags below cannot end in a crash
  // however slowly the machine runs the page; its finish is 40 s of racing away.
  await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1&level=levels/practice.json`);

  await t.test('the first frame shows the sky and the road', async () => {
    await load();
    // Let the camera settle on the ready screen before judging the picture.
    await until('20 frames', (s) => s.result.frames >= 20);
    const png = await page.screenshot();
    await writeFile(join(resolve(outDir), 'browser-ready.png'), png);
    const img = decodePng(png);
    assert.deepEqual([img.width, img.height], [540, 960]);
    const whole = area(img, 0, 1);
    assert.ok(whole.spread > 15, `the picture is not blank (luminance spread ${whole.spread.toFixed(1)})`);
    // The sky fills the band under the wallet and the settings buttons, above the title; the
    // road the bottom edge.
    const sky = area(img, 0.145, 0.18, 0.05, 0.95);
    const road = area(img, 0.88, 0.99, 0.2, 0.8);
    assert.ok(sky.b > 200 && sky.b > sky.r + 40 && sky.lum > 140, `sky at the top: ${JSON.stringify(sky)}`);
    assert.ok(road.b > 150 && road.b > road.r + 70 && road.lum < sky.lum - 15,
              `road at the bottom: ${JSON.stringify(road)}`);
  });

  await t.test('the page keeps to the game: 9:16 on any screen, no menu, no scrolling', async () => {
    const prevented = await page.evaluate(() => [
      new MouseEvent('contextmenu', { bubbles: true, cancelable: true }),
      new TouchEvent('touchmove', { bubbles: true, cancelable: true }),
      new MouseEvent('dblclick', { bubbles: true, cancelable: true }),
    ].map((e) => {
      document.body.dispatchEvent(e);
      return e.defaultPrevented;
    }));
    assert.deepEqual(prevented, [true, true, true], 'context menu, touch scrolling and double-tap zoom are held');
    await page.setViewportSize({ width: 960, height: 540 });
    try {
      const frames = (await status()).result.frames;
      await until('frames at the new size', (s) => s.result.frames > frames + 2);
      const box = await page.locator('#canvas').boundingBox();
      assert.ok(Math.abs(box.height - 540) < 1 && Math.abs(box.width - 540 * 9 / 16) < 1, `canvas ${JSON.stringify(box)}`);
      assert.ok(Math.abs(box.x + box.width / 2 - 480) < 1, 'centred');
      const img = decodePng(await page.screenshot());
      const bar = area(img, 0.1, 0.9, 0, 0.3), game = area(img, 0.05, 0.95, 0.4, 0.6);
      assert.ok(bar.lum < 1 && game.lum > 60, `black bars beside the game (${bar.lum.toFixed(1)}, ${game.lum.toFixed(1)})`);
    } finally {
      await page.setViewportSize({ width: 540, height: 960 });
    }
    // The game lays itself out again over the next frames.
    const frames = (await status()).result.frames;
    await until('frames at the phone size', (s) => s.result.frames > frames + 3);
    assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop + window.scrollY), 0);
  });

  await t.test('a tap wakes the sound; a setting outlives a reload', async () => {
    await suspendAudio();
    assert.equal(await audio(), 'suspended');
    const button = await page.evaluate(() => window.hillrush.uiRect('SoundBtn'));
    assert.ok(button, 'the ready screen has a sound button');
    await tap(button.x + button.width / 2, button.y + button.height / 2);
    await until('sound switched off', (s) => s.prefs.Sound === 2);
    await page.waitForFunction(() => window.hillrush.prefsStored > 0, null, { timeout: WAIT_MS });
    await soundRuns();
    assert.equal((await status()).trace.startMove, false, 'a tap on a button does not start the race');
    await page.reload();
    await load();
    assert.equal((await status()).prefs.Sound, 2, 'sound is still off after the reload');
  });

  // The browser's own hidden state cannot be set from outside; the page sees the same
  // properties and event.
  const setHidden = (hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  };

  // On the ready screen game time runs (the camera orbits) and nothing pauses, so the first
  // frame back shows whether the time away became one huge step.
  await t.test('a hidden page stops and picks up without a jump', async () => {
    await readyScreen();
    const before = await page.evaluate((setHidden) => {
      eval(setHidden)(true);
      return window.hillrush.status().result;
    }, setHidden.toString());
    await browserFrames(60);
    // Back, and the status of the very first frame after it.
    const [hidden, back] = await page.evaluate((setHidden) => new Promise((done) => {
      const away = { ...window.hillrush.status().result, audio: window.hillrush.audio };
      eval(setHidden)(false);
      const poll = () => {
        const s = window.hillrush.status().result;
        if (s.frames > away.frames) done([away, s]);
        else setTimeout(poll, 0);
      };
      poll();
    }), setHidden.toString());
    assert.ok(hidden.frames <= before.frames + 1, `no frames while hidden (${before.frames} -> ${hidden.frames})`);
    assert.equal(hidden.audio, 'suspended', 'no sound while hidden');
    await soundRuns();
    // One nominal frame, not the time away (which the engine would cap to a third of a second).
    const allowed = 0.1 + (back.frames - hidden.frames - 1) * 0.34;
    assert.ok(back.game_seconds - hidden.game_seconds < allowed,
              `game time ${hidden.game_seconds} -> ${back.game_seconds} over ${back.frames - hidden.frames} frames`);
  });

  await t.test('a tap starts the race and a drag steers', async () => {
    await raceUnderWay();
    // Hold and drag left until the racer has gone well left on the road, then right until it
    // has gone well right: measured across the road, so its bends count for nothing. Each
    // step of the drag waits for a game frame, as a finger moves over a slow page.
    for (const dx of [-80, 80]) {
      const from = (await status()).trace.lane;
      await touch.down(270, 700);
      try {
        for (let i = 1; i <= 6; ++i) {
          await touch.move(270 + (dx * i) / 6, 700);
          await frames(1);
        }
        await until(`the racer moves ${dx > 0 ? 'right' : 'left'} on the road on a drag`,
                    (s) => Math.sign(dx) * (s.trace.lane - from) > 3);
      } finally {
        await touch.up();
      }
    }
    assert.equal((await status()).result.scene, 'MainScene');
  });

  await t.test('a race left hidden waits, paused, for a tap', async () => {
    await raceUnderWay();
    await page.evaluate((f) => eval(f)(true), setHidden.toString());
    await browserFrames(12);
    await page.evaluate((f) => eval(f)(false), setHidden.toString());
    const back = (await status()).result;
    await frames(10, 'frames after coming back');
    const waited = await status();
    assert.ok(waited.result.game_seconds - back.game_seconds < 0.05,
              `the race waits: game time ${back.game_seconds} -> ${waited.result.game_seconds}`);
    assert.ok(!waited.trace.isFinish && !waited.trace.isDie, 'still mid course');
    await tap(270, 600);
    await until('the race goes on after a tap', (s) => s.result.game_seconds > waited.result.game_seconds + 0.2);
  });

  await t.test('the tube ride is chosen on the ready screen and a drag climbs its wall', async () => {
    await readyScreen();
    await tap(270, 380);  // TUBE RIDE, under the title
    await until('the tube ride loads on its button', (s) => s.result.scene === 'SliderScene' && 'camera' in s.trace);
    assert.equal((await status()).trace.camera, '', 'the ride waits for a tap');
    await tap(270, 600);
    await until('the ride starts on a tap', (s) => s.trace.camera === 'Idle' && s.trace.speed > 0);
    // Held to the right, the racer climbs the road's wall and then the first side board,
    // where the camera comes round beside it.
    await touch.down(270, 700);
    try {
      for (let i = 1; i <= 6; ++i) {
        await touch.move(270 + (90 * i) / 6, 700);
        await frames(1);
      }
      await until('the racer rides up a side board', (s) => s.trace.inSlider && s.trace.camera === 'SliderR');
    } finally {
      await touch.up();
    }
    assert.equal((await status()).result.outcome, 'running');
  });

  assert.deepEqual(errors, [], 'no errors on the page');
});
