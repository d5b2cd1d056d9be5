// The facilitator's parameter screen played by touch (the DevTools protocol's touch
// events at the positions of the demo's params script): the parameters are saved, the
// page is reloaded, and the new page reads the same preference file from the browser's
// storage without an error line.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { at, siteAndBrowser, sleep } from './browser.mjs';
import { demo, serve, site } from './common.mjs';

const s = siteAndBrowser(() => serve(site));

test('parameters set by touch are saved, and read again after a reload', async () => {
  const context = await s.browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(`${s.url}?network=offline&sw=0`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.roomquest?.status === 'running', { polling: 50 });
  await sleep(1500); // the start scene is up
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const steps = JSON.parse(readFileSync(join(demo, 'scripts/params.json'), 'utf8'));
  const saveAt = steps.find((s) => s.comment === 'save').at;
  const fingers = new Map();
  let pointer = null;
  const start = Date.now() - steps[0].at * 1000;
  for (const s of steps) {
    if (s.at > saveAt) break;
    const wait = start + s.at * 1000 - Date.now();
    if (wait > 0) await sleep(wait);
    const list = () => [...fingers.entries()].map(([id, p]) => ({ ...p, id }));
    if (s.do === 'touchDown') {
      fingers.set(s.finger, at(s.position));
      await touch('touchStart', list());
    } else if (s.do === 'touchUp') {
      fingers.delete(s.finger);
      await touch('touchEnd', list());
    } else if (s.do === 'click') {
      await touch('touchStart', [{ ...at(s.position), id: 9 }]);
      await sleep(60);
      await touch('touchEnd', []);
    } else if (s.do === 'pointerDown') {
      pointer = at(s.position);
      await touch('touchStart', [{ ...pointer, id: 9 }]);
    } else if (s.do === 'pointerMove') {
      await touch('touchMove', [{ ...at(s.position), id: 9 }]);
    } else if (s.do === 'pointerUp') {
      await touch('touchEnd', []);
    }
  }
  const saved = () => lines.some((l) => /SAVE isRandomOrder => 1/.test(l));
  for (let i = 0; i < 40 && !saved(); ++i) await sleep(100);
  assert.ok(saved(), 'the parameters were saved:\n' + lines.join('\n'));
  await sleep(500); // the page stores them in IndexedDB within a frame or two
  const file = () => page.evaluate(() =>
    new TextDecoder().decode(Module.FS.readFile('/prefs/preferences.json')));
  const before = await file();

  lines.length = 0;
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.roomquest?.status === 'running', { polling: 50 });
  for (let i = 0; i < 40 && !lines.some((l) => /PARAMS INIT CALL/.test(l)); ++i) await sleep(100);
  const afterReload = await file();
  await context.close();
  assert.match(before, /"values"/);
  assert.equal(afterReload, before, 'the reloaded page reads the file as it was saved');
  assert.ok(!lines.some((l) => /ERROR/.test(l)), lines.join('\n'));
});
