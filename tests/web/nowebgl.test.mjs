// A browser without WebGL 2: the page says what is missing and loads nothing of the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openBrowser, openPhone, screenshot } from './harness.mjs';

test('without WebGL 2 the page says so and does not load the game', async () => {
  const session = await openBrowser({ extraArgs: ['--disable-webgl'] });
  try {
    const phone = await openPhone(session);
    await phone.page.goto(session.url);
    await phone.page.waitForFunction(() => window.tidetailPage && window.tidetailPage.state === 'no-webgl2', { timeout: 10000 });
    assert.match(await phone.page.$eval('#message', (e) => e.textContent), /needs WebGL 2/);
    assert.ok(!session.site.stats.requests.some((r) => r.path.startsWith('/tidetail.')), 'no game file was fetched');
    await screenshot(phone.page, 'no-webgl2.png');
  } finally {
    await session.close();
  }
});
