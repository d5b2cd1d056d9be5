// A mission played by touch in the page, as a player holds the tablet: the DevTools
// protocol's touch events at the positions of the demo's play-through script, the
// printed targets held up by the keys of their cards (the page has no camera here).
// The mission is chosen on the map, started by its start target, its laser-mirror
// board is won by a finger's drag, and its question is answered right.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPlay, siteAndBrowser, sleep, touchscreen } from './browser.mjs';
import { serve, site } from './common.mjs';

const s = siteAndBrowser(() => serve(site));

test('a mission by touch: the map, the start card, the board won by a drag, the answer', async () => {
  const context = await s.browser.createBrowserContext();
  try {
    const { page, waitLine } = await openPlay(context, `${s.url}?network=offline&sw=0`);
    const finger = await touchscreen(page);
    await waitLine(/MissionManager: mission 1 of 3 'missions\/data\/Mission_Laser'/);
    await waitLine(/loading dataset/); // the printed targets can be held from here
    await finger.tap([540, 960]);
    await finger.tap([200, 980]); // mission 1 on the map
    await sleep(500);
    // The first card is the room's start target, the second its game target.
    await page.keyboard.press('1');
    await waitLine(/target 'Datacenter_start': tracked/);
    await waitLine(/missions\/speech\/graphs\/tutorial enters/);
    await page.keyboard.press('1');
    await page.keyboard.press('2');
    await waitLine(/target 'Datacenter_game': tracked/);
    await page.keyboard.press('2');
    await waitLine(/target 'Datacenter_game': no_pose/);
    await finger.tap([740, 850]); // Jouer
    await sleep(1000); // the board is up
    await finger.drag([[540, 1536], [540, 1478], [540, 1344]]); // the block out of the blue beam
    await waitLine(/Player Win Game/);
    await finger.tap([540, 110]); // Quitter le jeu
    await waitLine(/missions\/speech\/graphs\/blackHat enters/);
    await finger.tap([200, 980]); // Réponse A
    await sleep(300);
    await finger.tap([340, 850]); // Valider
    await waitLine(/mission 'Mission_Laser' answered 0: right/);
    await waitLine(/rank: Agent de terrain \(1 right of 3\)/);
    assert.equal(await page.evaluate(() => window.roomquest.status), 'running');
  } finally {
    await context.close();
  }
});
