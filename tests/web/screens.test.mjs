// A picture of each main screen of the demo's play-through in the page, compared with
// the desktop player's picture of the same step: both play the same script on a virtual
// clock of 60 frames a second and take their pictures at the times scripts/demo-
// screenshots names, at 540 x 960. The references are the native player's pictures of
// this build, so a change of a screen's layout changes both sides; what is compared is
// how the browser draws it (fonts, pictures, colours, placement). The pictures of the
// last run stay in build-web/screens/ (web-*.png, native-*.png, diff-*.png for a
// screen that differs) to be looked at.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openAndCollect } from './browser.mjs';
import { native, root, serve, site, webBuild } from './common.mjs';

// The steps of scripts/demo-screenshots: "TIME NAME" lines in its steps=( ... ) list.
function screenshotSteps() {
  const text = readFileSync(join(root, 'scripts/demo-screenshots'), 'utf8');
  const list = /^steps=\(\n([\s\S]*?)^\)/m.exec(text);
  assert.ok(list, 'scripts/demo-screenshots has no steps=( ... ) list');
  return list[1].trim().split('\n').map((l) => {
    const [at, name] = l.trim().split(/\s+/);
    return { at, name };
  });
}

// How far two PNG pictures are apart, measured in the browser: the share of pixels of
// either picture that have no pixel of about their colour (each channel within 48 of
// 255) within 2 pixels in the other one, and a picture of those pixels in red over the
// first one, dimmed. The two pixels of leeway take in text whose glyphs the two builds'
// font libraries place a pixel or two apart; a missing, moved or recoloured element or
// a wrong picture still counts whole.
async function compare(page, a, b) {
  return page.evaluate(async (a, b) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height)
      return { size: `${x.width} x ${x.height} against ${y.width} x ${y.height}` };
    const { width: w, height: h } = x;
    const R = 2;
    const near = (p, q, i, j) => Math.abs(p[i] - q[j]) <= 48 && Math.abs(p[i + 1] - q[j + 1]) <= 48 &&
      Math.abs(p[i + 2] - q[j + 2]) <= 48;
    const unmatched = (p, q, px, py) => {
      const i = (py * w + px) * 4;
      if (near(p, q, i, i)) return false;
      for (let dy = -R; dy <= R; ++dy)
        for (let dx = -R; dx <= R; ++dx) {
          const qx = px + dx;
          const qy = py + dy;
          if (qx >= 0 && qy >= 0 && qx < w && qy < h && near(p, q, i, (qy * w + qx) * 4)) return false;
        }
      return true;
    };
    const out = new ImageData(w, h);
    let differing = 0;
    for (let py = 0; py < h; ++py)
      for (let px = 0; px < w; ++px) {
        const i = (py * w + px) * 4;
        const far = unmatched(x.data, y.data, px, py) || unmatched(y.data, x.data, px, py);
        if (far) ++differing;
        out.data[i] = far ? 255 : x.data[i] / 3;
        out.data[i + 1] = far ? 0 : x.data[i + 1] / 3;
        out.data[i + 2] = far ? 0 : x.data[i + 2] / 3;
        out.data[i + 3] = 255;
      }
    const c = new OffscreenCanvas(w, h);
    c.getContext('2d').putImageData(out, 0, 0);
    const bytes = new Uint8Array(await (await c.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return { share: differing / (w * h), diff: btoa(binary) };
  }, a.toString('base64'), b.toString('base64'));
}

const steps = screenshotSteps();
const shown = join(webBuild, 'screens');
let server;
let browser;
let page;
let nativeShots;

before(async () => {
  rmSync(shown, { recursive: true, force: true });
  nativeShots = join(shown, 'native');
  mkdirSync(nativeShots, { recursive: true });
  const r = spawnSync(join(root, 'scripts/demo-screenshots'), [nativeShots, '0.5'],
    { encoding: 'utf8', env: { ...process.env, ROOMQUEST: native } });
  assert.equal(r.status, 0, r.stdout + r.stderr);
  let url;
  ({ server, url } = await serve(site));
  browser = await launch();
  const opened = await openAndCollect(browser,
    `${url}?script=scripts/playthrough.json&network=offline&sw=0&shots=${steps.map((t) => t.at).join(',')}`,
    { timeout: 240000 });
  assert.equal(opened.status, 'ended:0', opened.errors.join('\n'));
  page = opened.page;
});
after(async () => {
  await browser?.close();
  server?.close();
});

for (const { at, name } of steps) {
  test(`the page draws ${name} (at ${at} s) as the desktop player does`, async () => {
    const web = Buffer.from(await page.evaluate((f) => Array.from(Module.FS.readFile(f)), `/shots/${at}.png`));
    const ref = readFileSync(join(nativeShots, `${name}.png`));
    writeFileSync(join(shown, `web-${name}.png`), web);
    writeFileSync(join(shown, `native-${name}.png`), ref);
    const { size, share, diff } = await compare(page, web, ref);
    assert.equal(size, undefined, `the pictures' sizes differ: ${size}`);
    console.log(`${name}: ${(share * 100).toFixed(3)} % of the pixels differ`);
    if (share > 0.002) writeFileSync(join(shown, `diff-${name}.png`), Buffer.from(diff, 'base64'));
    assert.ok(share <= 0.002, `${(share * 100).toFixed(2)} % of the pixels differ; see ${shown}/diff-${name}.png`);
  });
}
