import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import test from 'node:test';
import { folderWith } from './harness.js';

const server = new URL('../server.js', import.meta.url).pathname;

/** Starts server.js with its own temporary folder, and gives what it announced before stopping it with `signal`. */
async function startAndStop(t, signal, options = []) {
  const temporary = folderWith(t);
  const child = spawn(process.execPath, [server, '--port', '0', ...options], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, TMPDIR: temporary },
  });
  const lines = readline.createInterface({ input: child.stdout });
  const announced = [];
  lines.on('line', (line) => announced.push(line));
  await once(lines, 'line');
  // The avatar service's stand-in, when it has been built, is announced next.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const ended = once(child, 'exit');
  child.kill(signal);
  const [code] = await ended;
  return { code, announced, temporary };
}

test('a stop by a signal leaves nothing in the temporary folder', async (t) => {
  for (const [signal, number] of [
    ['SIGTERM', 15],
    ['SIGINT', 2],
  ]) {
    const { code, announced, temporary } = await startAndStop(t, signal);
    assert.match(announced[0], /^listening /);
    assert.equal(code, 128 + number);
    assert.deepEqual(fs.readdirSync(temporary), [], signal);
  }
});

test('recordings lie beside the state, or in the folder named, and stay', async (t) => {
  const state = folderWith(t);
  const named = folderWith(t);
  for (const [options, root] of [
    [['--state', path.join(state, 'platform.json')], path.join(state, 'local-platform-recordings')],
    [['--recordings', named], named],
  ]) {
    const { announced, temporary } = await startAndStop(t, 'SIGTERM', options);
    assert.deepEqual(fs.readdirSync(temporary), []);
    // The avatar service's stand-in makes its folder as it starts; the streaming service at its first recording.
    if (announced.some((line) => line.startsWith('avatar service ')))
      assert.ok(fs.existsSync(path.join(root, 'role-plays')), root);
  }
});
