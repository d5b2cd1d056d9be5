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
