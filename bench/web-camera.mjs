// The camera's cost a frame in the browser build (wasm under node) beside the desktop
// build, on the same frames (not a test): 640 x 480, the demo pack's 20 targets.
//
//   make build web && cmake --build build --target web_camera && node bench/web-camera.mjs
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demo, root, webBuild } from '../tests/web/common.mjs';

const native = join(root, process.env.ROOMQUEST_BUILD || 'build', 'bench/web_camera');
const wasm = join(webBuild, 'web/web_camera.js');

function run(label, cmd, args) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${label} failed (${r.status}): ${r.stderr}`);
  console.log(`== ${label}\n${r.stdout.trim()}`);
}

const dir = mkdtempSync(join(tmpdir(), 'roomquest-camera-'));
try {
  const frames = join(dir, 'frames.bin');
  run('frames', native, ['write', frames]);
  run('desktop build', native, ['time', frames, demo]);
  run('browser build (wasm under node)', process.execPath,
    ['--no-experimental-fetch', wasm, 'time', frames, demo]);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
