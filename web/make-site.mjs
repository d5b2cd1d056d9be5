// Writes the site's own files beside the program: the page, the icons (from
// page/icon.svg, with rsvg-convert), the web app manifest, and the service worker's
// file list, whose version is a hash of every file so that a new build replaces the
// cache whole.
//
//   node make-site.mjs WEB_FOLDER SITE_FOLDER
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [web, site] = process.argv.slice(2);
if (!web || !site) {
  console.error('usage: node make-site.mjs WEB_FOLDER SITE_FOLDER');
  process.exit(2);
}
const page = join(web, 'page');
for (const f of ['index.html', 'roomquest.js', 'roomquest.css', 'sw.js'])
  copyFileSync(join(page, f), join(site, f));
for (const size of [192, 512]) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o',
    join(site, `icon-${size}.png`), join(page, 'icon.svg')]);
}
const manifest = {
  name: 'Roomquest',
  short_name: 'Roomquest',
  description: 'Missions dans la salle, avec la caméra de la tablette.',
  lang: 'fr',
  // The installed app plays with the camera.
  start_url: './?camera=1',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: '#1b2a41',
  theme_color: '#1b2a41',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any maskable' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any maskable' },
  ],
};
writeFileSync(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// Every file the page needs, the service worker and its list aside.
const files = readdirSync(site).filter((f) => f !== 'sw.js' && f !== 'files.js').sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
hash.update(readFileSync(join(site, 'sw.js')));
const version = hash.digest('hex').slice(0, 16);
writeFileSync(join(site, 'files.js'),
  `self.ROOMQUEST_VERSION = '${version}';\n` +
  `self.ROOMQUEST_FILES = ${JSON.stringify(['./', ...files], null, 1)};\n`);
