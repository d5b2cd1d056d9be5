// Headless Chromium (Debian's, found on PATH) driven by puppeteer-core.
import { execFileSync } from 'node:child_process';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {
    encoding: 'utf8',
  }).trim();
}

export async function launch(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--window-size=540,960', ...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    defaultViewport: { width: 540, height: 960 },
  });
}

// Opens `url` and keeps every console line; resolves once the page's status is
// ended:N (or after `timeout` ms), with the lines and the status.
export async function openAndCollect(browser, url, { timeout = 120000, until = /^ended:/ } = {}) {
  const page = await browser.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => (m.type() === 'error' ? errors : lines).push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(
    (re) => window.roomquest && new RegExp(re).test(window.roomquest.status), { timeout, polling: 100 },
    until.source);
  const status = await page.evaluate(() => window.roomquest.status);
  return { page, lines, errors, status };
}

// The built site served and a browser open for the tests of one file: `s.url` and
// `s.browser` once the tests run.
export function siteAndBrowser(serveFolder) {
  const s = {};
  before(async () => {
    const served = await serveFolder();
    s.server = served.server;
    s.url = served.url;
    s.browser = await launch();
  });
  after(async () => {
    await s.browser?.close();
    s.server?.close();
  });
  return s;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The logic's screen (1080 x 1920, origin bottom-left) to the page's 540 x 960 points.
export const at = ([x, y]) => ({ x: x / 2, y: (1920 - y) / 2 });

// A page of `context` opened at `url` that keeps its console lines; `waitLine(re)`
// resolves with the first line at or after index `from` that matches (default: the
// lines not yet waited for), or fails naming what was missing and every line so far.
export async function openPlay(context, url, { offline = false } = {}) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e));
  if (offline) await page.setOfflineMode(true);
  await page.goto(url, { waitUntil: 'load' });
  if (offline) await page.setOfflineMode(true); // read again after the navigation
  await page.waitForFunction(() => window.roomquest?.status === 'running', { polling: 50, timeout: 60000 });
  let seen = 0;
  async function waitLine(re, { timeout = 30000, from = seen } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const i = lines.findIndex((l, k) => k >= from && re.test(l));
      if (i >= 0) {
        seen = i + 1;
        return lines[i];
      }
      if (Date.now() > deadline)
        throw new Error(`no line matching ${re} after line ${from}; the lines:\n${lines.join('\n')}`);
      await sleep(50);
    }
  }
  return { page, lines, waitLine };
}

// Fingers on the page through the DevTools protocol's touch events, at the logic's
// screen positions.
export async function touchscreen(page) {
  const cdp = await page.createCDPSession();
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    send,
    async tap(position) {
      await send('touchStart', [{ ...at(position), id: 1 }]);
      await sleep(60);
      await send('touchEnd', []);
    },
    // Presses at the first position, moves through the others and lifts at the last.
    async drag(positions, stepMs = 100) {
      await send('touchStart', [{ ...at(positions[0]), id: 1 }]);
      for (const p of positions.slice(1)) {
        await sleep(stepMs);
        await send('touchMove', [{ ...at(p), id: 1 }]);
      }
      await sleep(stepMs);
      await send('touchEnd', []);
    },
  };
}

// Waits until the page's service worker is active and holds every file of the site in
// its cache, so that the page can be reloaded with the network off.
export async function untilCached(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length === 0) return false;
    const c = await caches.open(names[0]);
    return (await c.keys()).length >= 10;
  }, { timeout: 60000, polling: 200 });
}
