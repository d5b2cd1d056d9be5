// The built site in headless Chromium: scripts played by the address give the native
// log, the service worker serves a reload with the network off, and bad input is told.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openAndCollect, siteAndBrowser, untilCached } from './browser.mjs';
import { firstDifference, native, run, serve, site } from './common.mjs';

const s = siteAndBrowser(() => serve(site));

for (const script of ['params.json', 'missions_save_params.json', 'turret_win.json']) {
  test(`?script=scripts/${script} logs what roomquest run logs`, async () => {
    const expected = run(native, script, ['--network', 'offline']);
    const { page, lines, status } = await openAndCollect(
      s.browser, `${s.url}?script=scripts/${script}&network=offline&sw=0`);
    await page.close();
    assert.equal(firstDifference(expected.lines, lines), '');
    assert.equal(status, `ended:${expected.status}`);
    assert.match(lines.at(-1), /\] roomquest: the run ends after \d+ frames$/);
  });
}

test('a script outside the pack is refused with a message', async () => {
  const { page, errors, status } = await openAndCollect(s.browser, `${s.url}?script=../secret.json&sw=0`);
  const shown = await page.$eval('#message', (m) => m.textContent);
  await page.close();
  assert.equal(status, 'ended:2');
  assert.match(shown, /Script refusé/);
  assert.ok(errors.some((e) => /give a script of the pack/.test(e)), errors.join('\n'));
});

test('the service worker serves a reload with the network off', async () => {
  const context = await s.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${s.url}?network=offline`, { waitUntil: 'load' });
  await untilCached(page);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.setOfflineMode(true); // read again after the navigation
  await page.waitForFunction(() => window.roomquest && window.roomquest.status === 'running',
    { timeout: 60000, polling: 100 });
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  await context.close();
  assert.ok(controlled, 'the reloaded page is served by the service worker');
});

test('a program file missing from the site is told on screen', async () => {
  const { server: bare, url: bareUrl } = await serve(site, new Set(['roomquest-web.data']));
  try {
    const context = await s.browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(`${bareUrl}?sw=0`, { waitUntil: 'load' });
    await page.waitForFunction(() => !document.getElementById('message').hidden,
      { timeout: 60000, polling: 100 });
    const shown = await page.$eval('#message', (m) => m.textContent);
    await context.close();
    assert.match(shown, /manque/);
  } finally {
    bare.close();
  }
});
