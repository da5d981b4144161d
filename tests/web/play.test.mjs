// A player's session in a phone's browser: the home screen, "Tap to swim", steering by touch to
// both limits, a level swum to the win, the wallet and level kept across a reload (IndexedDB),
// and a reload with the network off that still plays (the service worker). One browser profile
// throughout, as one phone; the steps build on each other, so they run in order.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  OUT, PHONE, component, drag, dumpState, objectAt, openBrowser, openPhone, screenshot, screensShown, sleep, tap,
  touch, waitForFirstFrame,
} from './harness.mjs';

const START = { x: PHONE.width * 0.5, y: PHONE.height * 0.45 };       // the "Tap to swim" button
const CONTINUE = { x: PHONE.width * 0.5, y: PHONE.height * 0.672 };   // the win screen's continue
const STEER_LIMIT = 9;                                               // MermaidController.xOffsetLimit
// She eases toward the finger's target, so she closes on a limit ever more slowly: within a
// tenth of a unit is there.
const REACHED = 0.1;

let session;
let phone;
const log = [];
const figures = {};

async function until(what, check, timeoutMs, everyMs = 500) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const dump = await dumpState(phone.page);
    if (check(dump)) return dump;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; screens: ${screensShown(dump)}`);
    await sleep(everyMs);
  }
}
const offsetX = (dump) => component(dump, 'Mermaid', 'PathFollower').motionOffset[0];
const mermaidZ = (dump) => objectAt(dump, 'Mermaid').position[2];

// Taps "Tap to swim" as a player does: once the home screen has settled (its button pops in over
// the first game second, which a software renderer's slow frames stretch), and again if a tap
// fell before the button took it.
async function startRun(what) {
  const home = await until('the home screen to settle', (d) => screensShown(d).includes('HomeScreen') && d.time > 1.5, 60000, 250);
  for (let attempt = 1; ; ++attempt) {
    await tap(phone.cdp, START.x, START.y);
    try {
      return await until(what, (d) => screensShown(d).includes('GameplayScreen') && mermaidZ(d) > mermaidZ(home) + 5, 20000);
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

// Moves the held finger toward one steering limit until she is there: she eases after the finger
// frame by frame, so at a software renderer's few frames a second one sweep may leave her short,
// and a move dispatched while the page is busy can be lost. Short of the limit, the finger lifts
// and swipes again from further in, as a player does (a sweep back and forth under the held
// finger gains nothing when moves are lost at random).
async function steerTo(side, y, fromX) {
  let x = fromX;
  const toX = side > 0 ? PHONE.width * 0.95 : PHONE.width * 0.05;
  for (let sweep = 1; ; ++sweep) {
    await drag(phone.cdp, x, y, toX - x, 800, { start: sweep === 1 && side > 0, hold: true });
    try {
      return await until(`her to reach the ${side > 0 ? 'right' : 'left'} limit`,
        (d) => side * offsetX(d) >= STEER_LIMIT - REACHED, 4000, 250);
    } catch (error) {
      if (sweep === 4) throw error;
      await touch(phone.cdp, 'touchEnd', toX, y);
      x = side > 0 ? PHONE.width * 0.4 : PHONE.width * 0.6;
      await touch(phone.cdp, 'touchStart', x, y);
    }
  }
}

async function reload({ offline = false } = {}) {
  await phone.page.setOfflineMode(offline);
  await phone.page.reload();
  return waitForFirstFrame(phone.page);
}

before(async () => {
  session = await openBrowser();
  phone = await openPhone(session, { log });
});
after(async () => {
  writeFileSync(join(OUT, 'play-console.txt'), log.join('\n') + '\n');
  writeFileSync(join(OUT, 'play-figures.json'), JSON.stringify(figures, null, 2) + '\n');
  if (session) await session.close();
});

test('the page loads and draws the home screen', async () => {
  await phone.page.goto(session.url);
  const record = await waitForFirstFrame(phone.page);
  figures.firstFrameMs = record.firstFrameMs;
  // The first load's transfer: each file once (the service worker fetches them again to cache).
  const seen = new Map();
  for (const r of session.site.stats.requests) if (!seen.has(r.path)) seen.set(r.path, r.bytes);
  figures.firstLoadBytes = [...seen.values()].reduce((a, b) => a + b, 0);
  figures.firstLoadFiles = Object.fromEntries(seen);
  await sleep(1000);
  const dump = await dumpState(phone.page);
  assert.deepEqual(screensShown(dump), ['HomeScreen']);
  await screenshot(phone.page, 'home.png');
});

test('"Tap to swim" starts the run', async () => {
  await startRun('the run to start');
  await screenshot(phone.page, 'run.png');
});

test('a touch drag steers her to the right limit and back to the left one', async () => {
  // The finger stays down; she eases after it frame by frame, so the test waits for her there.
  const y = PHONE.height * 0.75;
  await steerTo(+1, y, PHONE.width * 0.3);
  await sleep(300);
  let dump = await dumpState(phone.page);
  assert.ok(offsetX(dump) <= STEER_LIMIT + 1e-3, `never past the limit: ${offsetX(dump)}`);
  await screenshot(phone.page, 'steer-right.png');
  await steerTo(-1, y, PHONE.width * 0.95);
  await sleep(300);
  dump = await dumpState(phone.page);
  assert.ok(offsetX(dump) >= -STEER_LIMIT - 1e-3, `never past the limit: ${offsetX(dump)}`);
  await touch(phone.cdp, 'touchEnd', PHONE.width * 0.05, y);
});

test('a hidden tab stands still and is silent, and plays on when shown again', async () => {
  const contexts = () => phone.page.evaluate(() => Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state));
  const other = await session.browser.newPage();
  await other.bringToFront();
  await phone.page.waitForFunction(() => document.visibilityState === 'hidden');
  const hidden = (await dumpState(phone.page)).time;
  await sleep(1000);
  assert.equal((await dumpState(phone.page)).time, hidden, 'no game time passes while hidden');
  assert.ok((await contexts()).every((state) => state !== 'running'), `sound while hidden: ${await contexts()}`);
  await phone.page.bringToFront();
  await other.close();
  await phone.page.waitForFunction(() => document.visibilityState === 'visible');
  await until('the run to go on once shown', (d) => d.time > hidden, 30000, 250);
});

test('a level swum to the finish, tapped there, is won and paid', async () => {
  await reload();  // a fresh run, swum straight down the middle
  const start = await dumpState(phone.page);
  const coinsBefore = start.prefs.COINS ?? 25;
  await startRun('the run to start');
  // About 45 s of game time; a loaded machine's software renderer can take frames longer than
  // the game's 0.1 s step cap, when game time runs slower than the clock.
  await until('the finish', (d) => screensShown(d).some((s) => s.startsWith('FinishStep')), 400000, 2000);
  await sleep(300);
  await tap(phone.cdp, PHONE.width / 2, PHONE.height / 2);
  let dump = await until('the win screen', (d) => screensShown(d).includes('LevelCompleteScreen'), 120000, 1000);
  await until('the screen to settle', (d) => d.time > dump.time + 2.5, 60000);  // tweens, the wallet's count-up
  await screenshot(phone.page, 'win.png');
  dump = await dumpState(phone.page);
  assert.ok(dump.prefs.COINS > coinsBefore, `the wallet was paid: ${dump.prefs.COINS}`);
  await tap(phone.cdp, CONTINUE.x, CONTINUE.y);
  dump = await until('the next level', (d) => d.prefs.TEMPLEVEL === 2 && screensShown(d).includes('HomeScreen'), 60000);
  figures.wonWallet = dump.prefs.COINS;
});

test('a reload finds the wallet and the level kept', async () => {
  const before = await dumpState(phone.page);
  await phone.page.waitForFunction(() => window.tidetailPage.flushes > 0, { timeout: 30000 });
  await reload();
  const dump = await dumpState(phone.page);
  assert.equal(dump.prefs.TEMPLEVEL, 2);
  assert.equal(dump.prefs.COINS, before.prefs.COINS);
});

test('a reload with the network off loads and plays', async () => {
  const worker = await phone.page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
  assert.ok(worker, 'the service worker controls the page');
  await reload({ offline: true });
  const dump = await dumpState(phone.page);
  assert.equal(dump.prefs.TEMPLEVEL, 2);
  await startRun('the run to start offline');
  await screenshot(phone.page, 'offline-run.png');
  await phone.page.setOfflineMode(false);
});

test('a second tab of the game says so and does not start', async () => {
  const second = await openPhone(session);
  await second.page.goto(session.url);
  await second.page.waitForFunction(() => window.tidetailPage && window.tidetailPage.state === 'second-tab', { timeout: 10000 });
  const text = await second.page.$eval('#message', (e) => e.textContent);
  assert.match(text, /already open/);
  assert.equal(await second.page.evaluate(() => typeof window.Module), 'undefined');
  await screenshot(second.page, 'second-tab.png');
  await second.page.close();
});
