// What the browser build's tests share: the project's folders, the demo's scripts, the
// native run of a script, and a server of the built site on this machine.
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const demo = join(root, 'content/demo');
export const native = join(root, process.env.ROOMQUEST_BUILD || 'build', 'app/roomquest');
export const webBuild = join(root, process.env.ROOMQUEST_WEB_BUILD || 'build-web');
export const site = join(webBuild, 'site');
export const wasmCli = join(webBuild, 'web/roomquest.js');

// The demo's scripts: the files of scripts/ whose entries are all steps (a step has
// "do"; camera_targets.json, for one, lists targets for a video instead).
export function demoScripts() {
  return readdirSync(join(demo, 'scripts'))
    .filter((f) => f.endsWith('.json'))
    .filter((f) => {
      const steps = JSON.parse(readFileSync(join(demo, 'scripts', f), 'utf8'));
      return Array.isArray(steps) && steps.length > 0 && steps.every((s) => s && s.do);
    })
    .sort();
}

// A run of the demo with a script, by `roomquest run`: its status and its lines.
export function run(program, script, extra = []) {
  const args = ['run', demo, '--script', join(demo, 'scripts', script), ...extra];
  const r = program.endsWith('.js')
    ? spawnSync(process.execPath, ['--no-experimental-fetch', program, ...args], { encoding: 'utf8' })
    : spawnSync(program, args, { encoding: 'utf8' });
  if (r.error) throw r.error;
  return { status: r.status, lines: r.stdout.split('\n').filter((l) => l !== ''), stderr: r.stderr };
}

// The first line where two logs part, as a message; empty when they are the same.
export function firstDifference(expected, actual) {
  const n = Math.max(expected.length, actual.length);
  for (let i = 0; i < n; ++i) {
    if (expected[i] !== actual[i])
      return `line ${i + 1}: native ${JSON.stringify(expected[i] ?? '(the end)')}, ` +
        `web ${JSON.stringify(actual[i] ?? '(the end)')}`;
  }
  return '';
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream',
};

// Serves `folder` on 127.0.0.1 (a free port); `hidden` names files answered 404.
export function serve(folder, hidden = new Set()) {
  return new Promise((done) => {
    const server = createServer((req, res) => {
      let path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(folder, path));
      const name = path.replace(/^\//, '');
      if (!file.startsWith(folder) || hidden.has(name) || !existsSync(file) || !statSync(file).isFile()) {
        res.writeHead(404);
        res.end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      createReadStream(file).pipe(res);
    });
    server.listen(0, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}
