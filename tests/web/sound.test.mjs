// Sound in the page: the player's mix reaches the page's Web Audio output (the guide's
// first line is heard), and the sound button does what F4, F5 and F6 do on the desktop:
// a first tap only opens the volume's buttons, − lowers the volume, and the button then
// turns the sound off, which the output hears too.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPlay, siteAndBrowser, sleep } from './browser.mjs';
import { serve, site } from './common.mjs';

const s = siteAndBrowser(() => serve(site));

// The loudest sample of the page's output since the last call.
const peak = (page) => page.evaluate(() => {
  const p = window.soundPeak;
  window.soundPeak = 0;
  return p;
});

test('the guide is heard; the sound button lowers the volume and turns the sound off', async () => {
  const context = await s.browser.createBrowserContext();
  try {
    const { page, waitLine } = await openPlay(context, `${s.url}?network=offline&sw=0`);
    // After SDL's own handler has filled each buffer, keep its loudest sample.
    await page.evaluate(() => {
      window.soundPeak = 0;
      Module.SDL2.audio.scriptProcessorNode.addEventListener('audioprocess', (e) => {
        for (const v of e.outputBuffer.getChannelData(0))
          window.soundPeak = Math.max(window.soundPeak, Math.abs(v));
      });
    });
    assert.equal(await page.$eval('#sound', (e) => e.hidden), false, 'the sound button shows');
    await waitLine(/speech panel: "Bonjour/);
    let heard = 0;
    for (let i = 0; i < 40 && heard < 0.05; ++i) {
      await sleep(100);
      heard = Math.max(heard, await peak(page));
    }
    assert.ok(heard >= 0.05, `the guide's first line is heard (loudest sample ${heard})`);

    await page.tap('#sound-toggle');
    assert.equal(await page.$eval('#sound-down', (e) => e.hidden), false, 'the first tap opens − and +');
    assert.equal(await page.evaluate(() => Module._roomquest_sound(3)), 80, 'and changes nothing');
    await page.tap('#sound-down');
    await waitLine(/roomquest play: sound on, volume 70 %/);
    await page.tap('#sound-toggle');
    await waitLine(/roomquest play: sound off/);
    assert.equal(await page.evaluate(() => Module._roomquest_sound(3)), -1);
    await sleep(300);
    await peak(page);
    await sleep(1500);
    assert.equal(await peak(page), 0, 'nothing is heard while the sound is off');
  } finally {
    await context.close();
  }
});
