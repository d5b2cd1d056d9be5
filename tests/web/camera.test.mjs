// The camera in the page: Chromium's fake camera plays a .y4m made from a demo target,
// and the program's recogniser (the native one, built for the browser) finds it; a
// refused camera is told on screen and the page plays on.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openAndCollect } from './browser.mjs';
import { demo, serve, site } from './common.mjs';

const target = 'Datacenter_start';
let siteServer;
let siteUrl;
let packServer;
let packUrl;
let folder;
before(async () => {
  ({ server: siteServer, url: siteUrl } = await serve(site));
  ({ server: packServer, url: packUrl } = await serve(demo));
  folder = mkdtempSync(join(tmpdir(), 'roomquest-camera-'));
});
after(() => {
  siteServer?.close();
  packServer?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// A 640 x 480 video (YUV 4:2:0, 30 frames a second, one second) of the target's picture
// held upright in the middle of a grey page, drawn by the browser itself.
async function targetVideo(browser) {
  const page = await browser.newPage();
  await page.goto(packUrl + 'project.json');
  const yuv = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const w = 640;
    const h = 480;
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d');
    g.fillStyle = '#8a8a8a';
    g.fillRect(0, 0, w, h);
    const side = 400;
    const s = side / Math.max(img.width, img.height);
    g.drawImage(img, (w - img.width * s) / 2, (h - img.height * s) / 2, img.width * s, img.height * s);
    const rgba = g.getImageData(0, 0, w, h).data;
    const out = new Uint8Array(w * h * 3 / 2);
    for (let i = 0; i < w * h; ++i)
      out[i] = Math.round(0.257 * rgba[i * 4] + 0.504 * rgba[i * 4 + 1] + 0.098 * rgba[i * 4 + 2] + 16);
    for (let y = 0; y < h / 2; ++y)
      for (let x = 0; x < w / 2; ++x) {
        const p = ((y * 2) * w + x * 2) * 4;
        const r = rgba[p], gr = rgba[p + 1], b = rgba[p + 2];
        out[w * h + y * (w / 2) + x] = Math.round(-0.148 * r - 0.291 * gr + 0.439 * b + 128);
        out[w * h * 5 / 4 + y * (w / 2) + x] = Math.round(0.439 * r - 0.368 * gr - 0.071 * b + 128);
      }
    return Array.from(out);
  }, `${packUrl}StreamingAssets/ImageTargets/1908-TALWICK/${target}.png`);
  await page.close();
  const frame = Buffer.from(yuv);
  const parts = [Buffer.from('YUV4MPEG2 W640 H480 F30:1 Ip A1:1 C420jpeg\n')];
  for (let i = 0; i < 30; ++i) parts.push(Buffer.from('FRAME\n'), frame);
  const file = join(folder, 'target.y4m');
  writeFileSync(file, Buffer.concat(parts));
  return file;
}

test('the fake camera shows a printed target and the recogniser finds it', async () => {
  const maker = await launch();
  const video = await targetVideo(maker);
  await maker.close();
  const browser = await launch(['--use-fake-device-for-media-stream',
    `--use-file-for-fake-video-capture=${video}`, '--use-fake-ui-for-media-stream']);
  try {
    const { page, lines } = await openAndCollect(browser, `${siteUrl}?camera=1&network=offline&sw=0`,
      { until: /^running$/ });
    const found = new RegExp(`target '${target}': (DETECTED|TRACKED)`, 'i');
    const deadline = Date.now() + 60000;
    while (!lines.some((l) => found.test(l)) && Date.now() < deadline)
      await new Promise((r) => setTimeout(r, 250));
    await page.close();
    assert.ok(lines.some((l) => found.test(l)), lines.join('\n'));
  } finally {
    await browser.close();
  }
});

test('a refused camera is told on screen in French and the page plays on', async () => {
  const browser = await launch(); // headless Chromium refuses the camera to a page
  try {
    const { page, errors } = await openAndCollect(browser, `${siteUrl}?camera=1&network=offline&sw=0`,
      { until: /^running$/ });
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    const shown = await page.$eval('#message', (m) => m.textContent);
    const status = await page.evaluate(() => window.roomquest.status);
    await page.close();
    assert.match(shown, /caméra/i);
    assert.match(shown, /cartes des cibles/);
    assert.equal(status, 'running');
    assert.ok(errors.some((e) => /roomquest: camera: /.test(e)), errors.join('\n'));
  } finally {
    await browser.close();
  }
});
