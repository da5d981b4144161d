// The browser tests' harness: serves the staged site on the loopback address, starts the
// system's Chromium headless (SwiftShader's WebGL 2, a fresh profile, no network of its own)
// and opens the page as a 540 x 960 touch phone. Touches go through the DevTools protocol
// (Input.dispatchTouchEvent), as a finger's would; the game's state is read through its state
// dump, written in the page's file system and read back.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

export const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const SITE = process.env.TIDETAIL_WEB_SITE || join(ROOT, 'build-web/site');
export const OUT = join(ROOT, 'out/web-test');
export const PHONE = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// One browser with one served site; close() ends both and removes the profile. `extraArgs` are
// more Chromium switches (a test of a browser without WebGL 2).
export async function openBrowser({ extraArgs = [] } = {}) {
  mkdirSync(OUT, { recursive: true });
  const site = await serve(SITE);
  const profile = mkdtempSync(join(tmpdir(), 'tidetail-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({
    executablePath: process.env.TIDETAIL_CHROMIUM || '/usr/bin/chromium', headless: true, args, userDataDir: profile,
  });
  return {
    browser, site, url: site.url,
    async close() {
      await browser.close();
      site.server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A phone-shaped page; `test` (optional) is the page's window.TIDETAIL_TEST (command line, files).
export async function openPhone(session, { test = null, log = [] } = {}) {
  const page = await session.browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  if (test) await page.evaluateOnNewDocument((t) => { window.TIDETAIL_TEST = t; }, test);
  const cdp = await page.createCDPSession();
  return { page, cdp, log };
}

// Waits until the game has drawn its first frame; returns the page's record of it.
export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.tidetailPage && window.tidetailPage.firstFrameMs !== null, { timeout });
  return page.evaluate(() => ({ ...window.tidetailPage }));
}

// Touches at window points, through the protocol, one touch point at a time.
export async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}
export async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await sleep(60);
  await touch(cdp, 'touchEnd', x, y);
}
// A drag from (x, y) by dx pixels over `ms`, a move every 100 ms; the finger stays down
// when `hold` is set (the caller ends it).
export async function drag(cdp, x, y, dx, ms, { hold = false, start = true } = {}) {
  if (start) await touch(cdp, 'touchStart', x, y);
  // A move every 100 ms: each dispatched touch waits for the page's next frame, so on a software
  // renderer's few frames a second a move per 16 ms would stretch a drag over many seconds.
  const steps = Math.max(1, Math.round(ms / 100));
  for (let i = 1; i <= steps; ++i) {
    await touch(cdp, 'touchMove', x + (dx * i) / steps, y);
    await sleep(ms / steps);
  }
  if (!hold) await touch(cdp, 'touchEnd', x + dx, y);
}

// The running game's state dump, parsed.
export async function dumpState(page) {
  const text = await page.evaluate(() => {
    if (!Module.ccall('tidetail_dump_state', 'number', ['string'], ['/tmp/harness-dump.json'])) return null;
    return FS.readFile('/tmp/harness-dump.json', { encoding: 'utf8' });
  });
  if (text === null) throw new Error('the game could not write its state dump');
  return JSON.parse(text);
}

export function component(dump, path, type) {
  const object = dump.objects.find((o) => o.path === path);
  return object && object.components ? object.components[type] : undefined;
}
export function objectAt(dump, path) {
  return dump.objects.find((o) => o.path === path);
}
// Screens on show: the direct children of "Screens" that are active.
export function screensShown(dump) {
  return dump.objects.filter((o) => /^Screens\/[^/]+$/.test(o.path) && o.active).map((o) => o.path.slice(8));
}

export async function screenshot(page, name) {
  const file = join(OUT, name);
  await page.screenshot({ path: file });
  return file;
}
