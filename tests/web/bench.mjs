// The web build's figures, in headless Chromium on the loopback address (SwiftShader's WebGL 2,
// so the frame time is a CPU renderer's, far slower than a phone's GPU):
//   first load: the bytes a first visit transfers (gzip, each file once), and per file;
//   first frame: ms from the page request to the first frame on screen, median of fresh loads;
//   frame time: the interval between animation frames during a run (median, 90th percentile),
//     and the game's own cost of a frame without drawing (a headless autoplayed level in the page).
// Writes out/web-test/bench.json and prints a summary.
//   node bench.mjs [LOADS]   (default 5 fresh loads)
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { OUT, PHONE, openBrowser, openPhone, sleep, tap, waitForFirstFrame } from './harness.mjs';

const loads = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const figures = { firstFrameMs: [], files: {} };

for (let i = 0; i < loads; ++i) {
  const session = await openBrowser();  // a fresh profile: nothing cached, no service worker yet
  const phone = await openPhone(session);
  await phone.page.goto(session.url);
  const record = await waitForFirstFrame(phone.page);
  figures.firstFrameMs.push(record.firstFrameMs);
  if (i === 0) {
    for (const r of session.site.stats.requests) if (!(r.path in figures.files)) figures.files[r.path] = r.bytes;
    figures.firstLoadBytes = Object.values(figures.files).reduce((a, b) => a + b, 0);
    await sleep(1000);
    await tap(phone.cdp, PHONE.width / 2, PHONE.height * 0.45);
    await sleep(1500);
    figures.frameIntervalsMs = await phone.page.evaluate(() => new Promise((done) => {
      const intervals = [];
      let last = performance.now();
      const step = (now) => {
        intervals.push(now - last);
        last = now;
        if (intervals.length < 180) requestAnimationFrame(step); else done(intervals.slice(1));
      };
      requestAnimationFrame(step);
    }));
  }
  await session.close();
}

// The game's own frame: a level autoplayed headless in the page, frames as fast as they run.
{
  const session = await openBrowser();
  const phone = await openPhone(session, { test: { args: ['--headless', '--autoplay', '--data-dir', '/run-data'], files: {} } });
  await phone.page.goto(session.url);
  await phone.page.waitForFunction(() => window.tidetailPage.state === 'finished', { timeout: 240000, polling: 50 });
  const marks = await phone.page.evaluate(() => window.tidetailPage.marks);
  const frames = await phone.page.evaluate(() => Module.ccall('tidetail_dump_state', 'number', ['string'], ['/tmp/b.json'])
    && JSON.parse(FS.readFile('/tmp/b.json', { encoding: 'utf8' })).frame);
  const [started, ended] = [marks.started, marks.finished];
  figures.headlessFrames = frames;
  figures.headlessMsPerFrame = (ended - started) / frames;
  await session.close();
}

const summary = {
  firstLoadKiB: +(figures.firstLoadBytes / 1024).toFixed(0),
  firstFrameMsMedian: +median(figures.firstFrameMs).toFixed(0),
  firstFrameMsRuns: figures.firstFrameMs.map((x) => +x.toFixed(0)),
  frameMsMedian: +median(figures.frameIntervalsMs).toFixed(1),
  frameMsP90: +percentile(figures.frameIntervalsMs, 0.9).toFixed(1),
  gameMsPerFrameWithoutDrawing: +figures.headlessMsPerFrame.toFixed(2),
};
writeFileSync(join(OUT, 'bench.json'), JSON.stringify({ summary, ...figures }, null, 2) + '\n');
console.log('bench:', JSON.stringify(summary));
console.log('bench: first load per file (gzip bytes):', JSON.stringify(figures.files));
