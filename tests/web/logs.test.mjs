// Every demo script played by the browser build under node gives the native log, line
// for line, and the same status.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { demoScripts, firstDifference, native, run, wasmCli } from './common.mjs';

for (const script of demoScripts()) {
  test(`${script}: the web build's log is the native one`, () => {
    const expected = run(native, script, ['--network', 'offline']);
    const actual = run(wasmCli, script, ['--network', 'offline']);
    assert.equal(firstDifference(expected.lines, actual.lines), '');
    assert.equal(actual.status, expected.status, actual.stderr);
  });
}
