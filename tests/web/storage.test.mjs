// What the page keeps in the browser, damaged or missing: a preference file whose entry
// in IndexedDB holds damaged bytes, or none, is told, kept aside and replaced by the
// generation before it, as natively; the program's data missing from the offline cache is told on
// screen, and the saved parameters wait, untouched, until the page has the network once
// more, which stores the file again.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { openPlay, siteAndBrowser, untilCached } from './browser.mjs';
import { demo, native, serve, site } from './common.mjs';

const s = siteAndBrowser(() => serve(site));

// A preference file as the facilitator's screen saves it (two missions), from the native
// program.
function savedPreferences() {
  const folder = mkdtempSync(join(tmpdir(), 'roomquest-prefs-'));
  try {
    const file = join(folder, 'preferences.json');
    const r = spawnSync(native, ['run', demo, '--script', join(demo, 'scripts/missions_save_params.json'),
      '--network', 'offline', '--prefs', file], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stdout + r.stderr);
    return readFileSync(file, 'utf8');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The page's preference folder written as the page stores it (files, then one sync).
const storeFiles = (page, files) => page.evaluate(async (files) => {
  for (const [name, text] of Object.entries(files)) Module.FS.writeFile('/prefs/' + name, text);
  await new Promise((done, fail) => Module.FS.syncfs(false, (e) => (e ? fail(e) : done())));
}, files);

// The folder's entries in IndexedDB, name to text, or null for an entry without bytes
// (emscripten's IDBFS: one database named after the folder, one record a path).
const storedFiles = (page) => page.evaluate(async () => {
  const db = await new Promise((done, fail) => {
    const q = indexedDB.open('/prefs');
    q.onsuccess = () => done(q.result);
    q.onerror = () => fail(q.error);
  });
  const store = db.transaction(['FILE_DATA']).objectStore('FILE_DATA');
  const [keys, values] = await Promise.all(['getAllKeys', 'getAll'].map((op) =>
    new Promise((done) => { const q = store[op](); q.onsuccess = () => done(q.result); })));
  db.close();
  const out = {};
  keys.forEach((k, i) => {
    const bytes = values[i].contents;
    out[k.replace('/prefs/', '')] = ArrayBuffer.isView(bytes) ? new TextDecoder().decode(bytes) : null;
  });
  return out;
});

// Damages one entry of the folder in IndexedDB: its bytes cut short, as a write the
// browser stopped leaves them, or its bytes gone from the entry.
const damageEntry = (page, name, how) => page.evaluate(async (name, how) => {
  const db = await new Promise((done) => { const q = indexedDB.open('/prefs'); q.onsuccess = () => done(q.result); });
  const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
  const record = await new Promise((done) => { const q = store.get('/prefs/' + name); q.onsuccess = () => done(q.result); });
  if (how === 'torn') record.contents = record.contents.slice(0, 200);
  else delete record.contents;
  await new Promise((done) => { const q = store.put(record, '/prefs/' + name); q.onsuccess = done; });
  db.close();
}, name, how);

const damages = [
  { how: 'torn', what: 'bytes cut short', damaged: (saved) => saved.slice(0, 200), told: null },
  { how: 'empty', what: 'no bytes', damaged: () => '', told: /gardés à part/ },
];

for (const { how, what, damaged, told } of damages) {
  test(`a preference entry in IndexedDB with ${what} is told and kept, and the previous generation loads`, async () => {
    const saved = savedPreferences();
    const context = await s.browser.createBrowserContext();
    try {
      const { page, lines, waitLine } = await openPlay(context, `${s.url}?network=offline&sw=0`);
      await waitLine(/PARAMS INIT CALL/);
      await storeFiles(page, { 'preferences.json': saved, 'preferences.json.prev': saved });
      await damageEntry(page, 'preferences.json', how);

      lines.length = 0;
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.roomquest?.status === 'running', { polling: 50 });
      const line = await waitLine(/ERROR Preference file \/prefs\/preferences\.json is damaged/, { from: 0 });
      assert.match(line, /kept as \/prefs\/preferences\.json\.damaged; using the previous generation/);
      await waitLine(/LOADED missionNumber => 2/);
      if (told) {
        assert.match(await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent)), told);
        assert.ok(lines.some((l) => /entries of the saved parameters that cannot be read: \/prefs\/preferences\.json;/.test(l)),
          lines.join('\n'));
      }
      // The page stores the folder as the program left it: the damaged bytes aside, the
      // generation it loaded kept.
      let stored;
      for (let i = 0; i < 50; ++i) {
        stored = await storedFiles(page);
        if ('preferences.json.damaged' in stored) break;
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.equal(stored['preferences.json.damaged'], damaged(saved));
      assert.equal(stored['preferences.json.prev'], saved);
      // The entry as it was, when it was not a file's bytes.
      assert.equal('preferences.json.unreadable' in stored, told !== null, Object.keys(stored).join(', '));
      assert.ok(!lines.some((l) => /saved parameters (cannot|could not)/.test(l)), lines.join('\n'));

      // A second start reads the same set, with nothing more to report.
      lines.length = 0;
      await page.reload({ waitUntil: 'load' });
      await waitLine(/LOADED missionNumber => 2/, { from: 0 });
      assert.ok(!lines.some((l) => /ERROR|cannot be read/.test(l)), lines.join('\n'));
    } finally {
      await context.close();
    }
  });
}

test('the program data missing from the offline cache is told, and the parameters wait untouched', async () => {
  const { server, url } = await serve(site);
  const port = server.address().port;
  const saved = savedPreferences();
  const context = await s.browser.createBrowserContext();
  try {
    const { page, waitLine } = await openPlay(context, `${url}?network=offline`);
    await waitLine(/PARAMS INIT CALL/);
    await untilCached(page);
    await storeFiles(page, { 'preferences.json': saved });
    const dropped = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      const entry = (await cache.keys()).find((r) => r.url.endsWith('/roomquest-web.data'));
      return entry ? cache.delete(entry) : false;
    });
    assert.ok(dropped, 'the cache held roomquest-web.data');
    // No network at all: the server is gone, and the browser is offline.
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await page.setOfflineMode(true);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 60000, polling: 100 });
    const shown = await page.$eval('#message', (m) => m.textContent);
    assert.match(shown, /Un fichier de l'expérience manque/);
    assert.match(shown, /Ouvrez la page une fois avec le réseau/);
    assert.equal((await storedFiles(page))['preferences.json'], saved);

    // With the network back, the page plays with the parameters as they were saved.
    await new Promise((r) => server.listen(port, '127.0.0.1', r));
    await page.setOfflineMode(false);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.roomquest?.status === 'running', { timeout: 60000, polling: 100 });
    const after = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/prefs/preferences.json')));
    assert.equal(after, saved);
    // ... and the file it fetched is in the cache again, for the next start offline.
    const back = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).some((r) => r.url.endsWith('/roomquest-web.data'));
    });
    assert.ok(back, 'roomquest-web.data is stored again');
  } finally {
    await context.close();
    server.closeAllConnections();
    server.close();
  }
});
