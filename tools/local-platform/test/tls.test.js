import assert from 'node:assert/strict';
import fs from 'node:fs';
import https from 'node:https';
import test from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer } from '../src/http/listener.js';
import { folderWith } from './harness.js';

const certificates = new URL('../../../build/local-ca/', import.meta.url).pathname;
const authority = fs.readFileSync(`${certificates}ca.pem`);

function get(url, options = {}) {
  return new Promise((resolve, reject) => {
    https
      .get(url, options, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve(Buffer.concat(chunks).toString()));
      })
      .on('error', reject);
  });
}

test('with a certificate it serves the API, media and admin calls over HTTPS', async (t) => {
  const contentFolder = folderWith(t, { 'hall/scenario.json': { imageUrl: 'cover.jpg' }, 'hall/cover.jpg': 'jpeg' });
  const server = await startServer({ port: 0, contentFolder, tls: certificates });
  t.after(server.close);

  assert.match(server.apiUrl, /^https:\/\/127\.0\.0\.1:\d+\/graphql$/);
  assert.equal(server.platform.library.scenarios[0].imageUrl, `${server.origin}/media/hall/cover.jpg`);
  assert.equal(await get(server.platform.library.scenarios[0].imageUrl, { ca: authority }), 'jpeg');
  await assert.rejects(get(`${server.origin}/admin/requests`), { code: 'UNABLE_TO_VERIFY_LEAF_SIGNATURE' });

  const requests = JSON.parse(await get(`${server.origin}/admin/requests`, { ca: authority }));
  assert.deepEqual(requests[0].file, 'hall/cover.jpg');

  // The refusal reaches the server a moment after the client has given up.
  while (!server.platform.requests.some((entry) => entry.refused)) await sleep(10);
  assert.equal(server.platform.requests.at(-1).method, null);
});

test('a folder without a certificate is named with what makes one', async () => {
  await assert.rejects(
    startServer({ port: 0, tls: '/nonexistent' }),
    /--tls \/nonexistent: cannot read localhost\.pem .*scripts\/setup/,
  );
});
