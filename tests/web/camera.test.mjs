// The camera in the page: Chromium's fake camera plays a .y4m made from the demo's
// targets, and the program's recogniser (the native one, built for the browser) finds
// them: one target, then a mission opened and its board opened by the camera alone; a
// refused camera is told on screen and the page plays on.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openAndCollect, openPlay, sleep, touchscreen } from './browser.mjs';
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

// A 640 x 480 video (YUV 4:2:0, `fps` frames a second) of the demo's printed targets
// held upright in the middle of a grey page, drawn by the browser itself: `shots` lists
// [target or null for the page alone, seconds]. Chromium's fake camera plays it in a loop.
async function targetVideo(browser, shots, fps = 30) {
  const page = await browser.newPage();
  await page.goto(packUrl + 'project.json');
  const frames = [];
  for (const [name, seconds] of shots) {
    const yuv = await page.evaluate(async (src) => {
      const w = 640;
      const h = 480;
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.fillStyle = '#8a8a8a';
      g.fillRect(0, 0, w, h);
      if (src) {
        const img = new Image();
        img.src = src;
        await img.decode();
        const side = 400;
        const s = side / Math.max(img.width, img.height);
        g.drawImage(img, (w - img.width * s) / 2, (h - img.height * s) / 2, img.width * s, img.height * s);
      }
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
    }, name && `${packUrl}StreamingAssets/ImageTargets/1908-TALWICK/${name}.png`);
    const frame = Buffer.from(yuv);
    for (let i = 0; i < Math.round(seconds * fps); ++i) frames.push(Buffer.from('FRAME\n'), frame);
  }
  await page.close();
  const file = join(folder, `targets-${shots.map(([n]) => n || 'page').join('-')}.y4m`);
  writeFileSync(file, Buffer.concat([Buffer.from(`YUV4MPEG2 W640 H480 F${fps}:1 Ip A1:1 C420jpeg\n`), ...frames]));
  return file;
}

// Headless Chromium whose camera plays `video`, the page allowed to use it.
const withCamera = (video) => launch(['--use-fake-device-for-media-stream',
  `--use-file-for-fake-video-capture=${video}`, '--use-fake-ui-for-media-stream']);

test('the fake camera shows a printed target and the recogniser finds it', async () => {
  const maker = await launch();
  const video = await targetVideo(maker, [[target, 1]]);
  await maker.close();
  const browser = await withCamera(video);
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

test('a refused camera is told on screen in French, and the target cards still start a mission', async () => {
  const browser = await launch(); // headless Chromium refuses the camera to a page
  try {
    const { page, waitLine } = await openPlay(browser, `${siteUrl}?camera=1&network=offline&sw=0`);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    const shown = await page.$eval('#message', (m) => m.textContent);
    assert.match(shown, /caméra/i);
    assert.match(shown, /cartes des cibles/);
    await waitLine(/roomquest: camera: /, { from: 0 }); // the console's lines come a little later
    await waitLine(/loading dataset/, { from: 0 });
    const finger = await touchscreen(page);
    // The first tap asks for full screen and wakes the sound, which may resize the
    // canvas under the finger: as in the scripts, the first tap is on the middle.
    await finger.tap([540, 960]);
    await sleep(500);
    await finger.tap([200, 980]); // mission 1 on the map
    await sleep(500);
    await page.keyboard.press('1'); // the start target's card
    await waitLine(/target 'Datacenter_start': tracked/);
    await waitLine(/missions\/speech\/graphs\/tutorial enters/);
    assert.equal(await page.evaluate(() => window.roomquest.status), 'running');
  } finally {
    await browser.close();
  }
});

test('a mission played by the camera: its start target opens it, its game target opens the board', async () => {
  const maker = await launch();
  const video = await targetVideo(maker, [[null, 1], ['Datacenter_start', 3], [null, 1], ['Datacenter_game', 3]], 5);
  await maker.close();
  const browser = await withCamera(video);
  try {
    const context = await browser.createBrowserContext();
    const { page, waitLine } = await openPlay(context, `${siteUrl}?camera=1&network=offline&sw=0`);
    const finger = await touchscreen(page);
    await waitLine(/loading dataset/);
    await finger.tap([200, 980]); // mission 1 on the map
    await waitLine(/target 'Datacenter_start': (detected|tracked)/i, { timeout: 60000 });
    await waitLine(/missions\/speech\/graphs\/tutorial enters/);
    await waitLine(/target 'Datacenter_game': (detected|tracked)/i, { timeout: 60000 });
    await finger.tap([740, 850]); // Jouer, open once the game target was seen
    await sleep(1000);
    await finger.drag([[540, 1536], [540, 1478], [540, 1344]]);
    await waitLine(/Player Win Game/);
  } finally {
    await browser.close();
  }
});
