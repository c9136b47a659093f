import assert from 'node:assert/strict';
import test from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { connect, folderWith } from './harness.js';

async function serving(t) {
  const contentFolder = folderWith(t, { 'hall/scenario.json': {}, 'hall/a.mp4': '12345678' });
  const server = await connect(t, { contentFolder });
  return { ...server, download: () => fetch(`${server.origin}/media/hall/a.mp4`) };
}

test('each fault spoils an operation in its own way, for as many requests as ordered', async (t) => {
  const { admin, send, signIn } = await serving(t);
  const { accessToken } = await signIn();
  const cases = [
    [{ type: 'status', status: 503 }, /HTTP 503/, false],
    [{ type: 'error', message: 'No', code: 'BUSY' }, /No \[BUSY\]/, false],
    [{ type: 'body', body: '<html>' }, SyntaxError, false],
    [{ type: 'empty' }, SyntaxError, false],
    [{ type: 'drop' }, /fetch failed/, false],
    [{ type: 'drop-answer' }, /fetch failed/, true],
    [{ type: 'drop-answer', milliseconds: 50 }, /fetch failed/, true],
    [{ type: 'truncate' }, /terminated/, true],
  ];
  for (const [fault, failure, takesEffect] of cases) {
    const rename = (firstName) => send('UpdateProfile', { firstName }, accessToken);
    await admin('POST faults', { operation: 'UpdateProfile', skip: 1, count: 1, ...fault });
    await rename('before');
    await assert.rejects(rename('during'), failure, fault.type);
    assert.equal((await send('CurrentUser', null, accessToken)).firstName, takesEffect ? 'during' : 'before');
    await rename('after');
  }
  const spoilt = (await admin('GET requests')).filter((request) => request.fault);
  assert.deepEqual(
    spoilt.map((request) => request.fault),
    cases.map(([fault]) => fault.type),
  );
});

test('a redirect points elsewhere and has no effect', async (t) => {
  const { admin, send, signIn, apiUrl } = await serving(t);
  const { accessToken } = await signIn();
  const location = 'http://127.0.0.1:9/graphql';
  await admin('POST faults', { operation: 'UpdateProfile', type: 'redirect', status: 308, location, count: 1 });
  const response = await fetch(apiUrl, {
    method: 'POST',
    redirect: 'manual',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${accessToken}` },
    body: JSON.stringify({ query: 'mutation UpdateProfile { updateProfile(firstName: "x") { currentUser { id } } }' }),
  });
  assert.equal(response.status, 308);
  assert.equal(response.headers.get('location'), location);
  assert.notEqual((await send('CurrentUser', null, accessToken)).firstName, 'x');
  await assert.rejects(admin('POST faults', { operation: '*', type: 'redirect' }), /location/);
});

test('a stalled file sends its start and breaks off when the faults are cleared', async (t) => {
  const { admin, download } = await serving(t);
  await admin('POST faults', { file: 'a.mp4', type: 'stall', bytes: 3 });
  const reader = (await download()).body.getReader();
  assert.equal(Buffer.from((await reader.read()).value).toString(), '123');
  const brokenOff = assert.rejects(reader.read(), /terminated/);
  await admin('DELETE faults');
  await brokenOff;
});

test('a hanging request is listed at once and answered when the faults are cleared', async (t) => {
  const { admin, download } = await serving(t);
  await admin('POST faults', { file: '*', type: 'hang' });
  const pending = download();
  while ((await admin('GET requests')).length === 0) await sleep(1);
  assert.equal((await admin('GET requests'))[0].status, undefined);
  await admin('DELETE faults');
  assert.equal(await (await pending).text(), '12345678');
});

test('a fault on the root makes a player think that it is offline, without being logged', async (t) => {
  const { admin, origin } = await serving(t);
  const probe = () => fetch(`${origin}/`, { method: 'HEAD' });
  assert.equal((await probe()).status, 200);
  await admin('POST faults', { path: '/', method: 'HEAD', type: 'drop' });
  await assert.rejects(probe(), /fetch failed/);
  assert.equal((await fetch(`${origin}/media/hall/a.mp4`, { method: 'HEAD' })).status, 200);
  await admin('DELETE faults');
  assert.equal((await probe()).status, 200);
  assert.deepEqual(
    (await admin('GET requests')).map((request) => request.method),
    ['HEAD'],
  );
});
