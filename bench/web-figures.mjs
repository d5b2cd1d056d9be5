// The browser build's figures (not a test): the play-through under node against the
// native program, the page's frame rate at 540 x 960 in headless Chromium (software
// GL), the site's compressed size and its first start from a local server.
//
//   make build web && node bench/web-figures.mjs
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../tests/web/browser.mjs';
import { demo, native, serve, site, wasmCli } from '../tests/web/common.mjs';

const runs = Number(process.env.RUNS || 7);
const script = join(demo, 'scripts/playthrough.json');
// Wall-clock milliseconds of each run, after one run that brings the files into the
// cache: the fastest and the median (on a busy machine the fastest is the steadier).
function timeRuns(cmd, args) {
  spawnSync(cmd, args);
  const ms = [];
  for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(cmd, args);
    if (r.status !== 0) throw new Error(`${cmd} failed: ${r.stderr}`);
    ms.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  ms.sort((a, b) => a - b);
  return { min: ms[0], median: ms[ms.length >> 1] };
}
const runArgs = ['run', demo, '--script', script, '--network', 'offline'];
const nativeMs = timeRuns(native, runArgs);
const wasmMs = timeRuns(process.execPath, ['--no-experimental-fetch', wasmCli, ...runArgs]);
// node's start and the program's instantiation with nothing to run, taken off the
// wasm figure.
const startMs = timeRuns(process.execPath, ['--no-experimental-fetch', wasmCli, '--version']);
for (const k of ['min', 'median']) {
  console.log(`play-through (${k} of ${runs}): native ${nativeMs[k].toFixed(0)} ms, wasm under ` +
    `node ${wasmMs[k].toFixed(0)} ms (start ${startMs[k].toFixed(0)} ms); ratio ` +
    `${(wasmMs[k] / nativeMs[k]).toFixed(2)}, start aside ` +
    `${((wasmMs[k] - startMs[k]) / nativeMs[k]).toFixed(2)}`);
}

let raw = 0;
let packed = 0;
for (const f of readdirSync(site)) {
  const bytes = readFileSync(join(site, f));
  raw += bytes.length;
  packed += gzipSync(bytes, { level: 9 }).length;
}
console.log(`site: ${(raw / 1e6).toFixed(1)} MB, ${(packed / 1e6).toFixed(1)} MB compressed (gzip -9)`);

const { server, url } = await serve(site);
const browser = await launch();
try {
  const page = await browser.newPage();
  const t0 = Date.now();
  await page.goto(`${url}?network=offline&sw=0`);
  await page.waitForFunction(() => window.roomquest && window.roomquest.status === 'running',
    { polling: 10 });
  // The first frame drawn: the canvas has its size and a frame has passed.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  console.log(`first start from a local server: ${Date.now() - t0} ms to the first frame`);
  await new Promise((r) => setTimeout(r, 3000));
  const fps = await page.evaluate(() => new Promise((done) => {
    let n = 0;
    const start = performance.now();
    const tick = () => {
      ++n;
      if (performance.now() - start < 5000) requestAnimationFrame(tick);
      else done(n / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(tick);
  }));
  console.log(`page at 540 x 960: ${fps.toFixed(1)} frames a second`);
} finally {
  await browser.close();
  server.close();
}
