// The offline-only policy in the page, from the browser's own network state: the page
// opened online shows the notice, going offline starts the experience, a network that
// comes back stops it with the second notice, and going offline again keeps that
// notice, as the native run of the same changes does; a reload while offline starts
// the experience at once (the emulation is set again after the navigation).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { openPlay, siteAndBrowser, sleep, touchscreen, untilCached } from './browser.mjs';
import { demo, native, serve, site } from './common.mjs';
import { spawnSync } from 'node:child_process';

const s = siteAndBrowser(() => serve(site));

// What the policy does, in the order it does it: the scenes loaded and the network
// changes the program reads.
const policyLines = (lines) =>
  lines.map((l) => l.replace(/^\[\s*[\d.]+\] /, ''))
    .filter((l) => /^roomquest: scene '|^roomquest: network /.test(l));

function nativeRun(steps, network) {
  const folder = mkdtempSync(join(tmpdir(), 'roomquest-network-'));
  try {
    writeFileSync(join(folder, 'steps.json'), JSON.stringify(steps));
    const r = spawnSync(native, ['run', demo, '--script', join(folder, 'steps.json'), '--network', network],
      { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stdout + r.stderr);
    return r.stdout.split('\n').filter((l) => l !== '');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('offline, online, offline: the notice and the return as natively; a reload offline plays', async () => {
  const expected = policyLines(nativeRun([
    { at: 1, do: 'network', reachability: 'offline' },
    { at: 3, do: 'network', reachability: 'wifi' },
    { at: 5, do: 'network', reachability: 'offline' },
    { at: 6, do: 'tap', position: [540, 960] },
  ], 'online'));
  const context = await s.browser.createBrowserContext();
  try {
    const { page, lines, waitLine } = await openPlay(context, s.url);
    const finger = await touchscreen(page);
    await waitLine(/scene 'Notice' \(0\) loaded/);
    await untilCached(page); // for the reload below
    await page.setOfflineMode(true);
    await waitLine(/scene 'AR' \(2\) loaded/);
    await page.setOfflineMode(false);
    await waitLine(/scene 'Notice' \(0\) loaded/);
    await page.setOfflineMode(true);
    await sleep(1000);
    await finger.tap([540, 960]);
    await sleep(1000); // the notice stays: nothing may load now
    // The page reads the browser's own state ("auto"); the native run was told the same
    // changes by its script.
    const scenes = (l) => l.filter((x) => /scene '/.test(x));
    assert.deepEqual(scenes(policyLines(lines)), scenes(expected), lines.join('\n'));
    assert.equal(await page.evaluate(() => window.roomquest.status), 'running');

    lines.length = 0;
    await page.reload({ waitUntil: 'load' });
    await page.setOfflineMode(true); // read again after the navigation
    await page.waitForFunction(() => window.roomquest?.status === 'running', { polling: 50 });
    await waitLine(/scene 'AR' \(2\) loaded/, { from: 0 });
    assert.deepEqual(scenes(policyLines(lines)), ["roomquest: scene 'Notice' (0) loaded",
      "roomquest: scene 'Experience' (1) loaded", "roomquest: scene 'AR' (2) loaded"], lines.join('\n'));
  } finally {
    await context.close();
  }
});
