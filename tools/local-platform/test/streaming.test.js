import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { connect, device, folderWith } from './harness.js';

/** Two seconds of a test picture at 30 a second, as the H.264 access units that a headset sends one by one: with
 * no pictures that refer to later ones, as a live encoder makes them. */
function testPictures() {
  const stream = execFileSync('ffmpeg', [
    ...['-hide_banner', '-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=320x180:rate=30', '-t', '2'],
    ...['-c:v', 'libx264', '-tune', 'zerolatency', '-g', '15', '-x264-params', 'aud=1', '-bsf:v', 'h264_mp4toannexb', '-f', 'h264', '-'],
  ]);
  const delimiter = Buffer.from([0, 0, 0, 1, 9]);
  const pictures = [];
  for (let start = stream.indexOf(delimiter); start >= 0; ) {
    const next = stream.indexOf(delimiter, start + delimiter.length);
    pictures.push(stream.subarray(start, next < 0 ? stream.length : next));
    start = next;
  }
  return pictures;
}

async function enrolled(t, content = {}) {
  const server = await connect(t, { recordingsFolder: folderWith(t), contentFolder: folderWith(t, content) });
  const { admin, send } = server;
  const { verificationCode } = await admin('POST devices', { hardwareId: device.id });
  const { accessToken } = await send('CreateTokenWithDevice', { device: { ...device, verificationCode } });
  const { activeCohortDevice, id } = await admin('POST devices/latest/cohort', { name: 'Room 2' });
  const { accessToken: cohortToken } = await send('CreateCohortToken', null, accessToken);

  const call = async (method, relativePath, body, token = cohortToken, signal = undefined) => {
    const response = await fetch(`${server.origin}/stream/${relativePath}`, {
      method,
      headers: { Authorization: `Bearer ${token}` },
      body: Buffer.isBuffer(body) ? body : body && JSON.stringify(body),
      signal,
    });
    return { status: response.status, ...(await response.json()) };
  };
  call.authorization = `Bearer ${cohortToken}`;
  return { ...server, call, accessToken, deviceId: id, cohortId: activeCohortDevice.cohort.uuid };
}

test('a session needs a cohort token of its own cohort', async (t) => {
  const { call, accessToken, cohortId } = await enrolled(t);
  assert.equal((await call('POST', 'sessions', { cohortId }, accessToken)).status, 401);
  assert.equal((await call('POST', 'sessions', { cohortId }, 'forged')).status, 401);
  assert.equal((await call('POST', 'sessions', { cohortId: 'another' })).status, 403);
  assert.equal((await call('POST', 'sessions', { cohortId })).status, 200);
});

test('a trainer’s command and a device’s event cross the session', async (t) => {
  const { call, admin, cohortId, deviceId, origin } = await enrolled(t);
  const { sessionId } = await call('POST', 'sessions', { cohortId });
  const waiting = call('POST', `sessions/${sessionId}/messages`, { after: 0 });
  assert.equal((await admin(`POST devices/${deviceId}/command`, { name: 'ping' })).delivered, 1);
  const { messages } = await waiting;
  assert.deepEqual(JSON.parse(messages[0].text), { name: 'ping' });

  await call('POST', `sessions/${sessionId}/events`, { name: 'scenario-started', payload: '{"id":"7"}' });
  const [listed] = await (await fetch(`${origin}/stream/devices`)).json();
  assert.deepEqual(listed.events.map(({ name }) => name), ['scenario-started']);

  await admin(`POST devices/${deviceId}/drop-stream-session`);
  assert.equal((await call('POST', `sessions/${sessionId}/messages`, { after: 1 })).closed, true);
  assert.equal((await call('POST', `sessions/${sessionId}/stream`, {})).status, 404);
});

test('the trainer’s page names the device and follows the trainee through the run', async (t) => {
  const button = (id, label, link) => ({ id, kind: 'BUTTON', label, showLabel: true, anchorX: 0, anchorY: 0, ...link });
  const scenes = [
    { id: 'gate', number: 1, name: 'The gate', elements: [button('in', 'Go in', { linkToId: 'hall' })] },
    { id: 'hall', number: 2, name: '', elements: [button('done', 'Done', { linkToEnding: true })] },
  ];
  const walk = { id: '701', draftId: '7', name: 'Walk', startSceneId: 'gate', scenes };
  const { call, send, accessToken, cohortId, origin } = await enrolled(t, { 'Walk/scenario.json': walk });
  await call('POST', 'sessions', { cohortId });
  const listed = async () => (await (await fetch(`${origin}/stream/devices`)).json())[0];
  assert.match((await listed()).deviceName, /\S/);
  assert.equal((await listed()).run, null);

  const events = [];
  const report = async (kind, sceneId = '', answerId = '') => {
    events.push({ scenarioId: '701', kind, sceneId, answerId, recordedAt: `2026-01-01T10:00:0${events.length}` });
    await send('UpdateStateAttempt', { attemptState: events }, accessToken);
    const { run } = await listed();
    return { ...run, steps: run.steps.map(({ text }) => text) };
  };
  assert.deepEqual(await report('START'), { scenario: 'Walk', scene: 'The gate', finished: false, steps: ['Started “Walk”'] });
  const chosen = await report('CHOICE', 'gate', 'in');
  assert.equal(chosen.scene, 'Scene 2', 'a scene without a name goes by its number');
  assert.deepEqual(chosen.steps.at(-1), 'The gate: chose “Go in”');
  await report('CHOICE', 'hall', 'done');
  assert.deepEqual(await report('ENDING', 'hall'), {
    scenario: 'Walk',
    scene: null,
    finished: true,
    steps: ['Started “Walk”', 'The gate: chose “Go in”', 'Scene 2: chose “Done”', 'Reached the end'],
  });
});

test('a recording paused and carried on by its id is one file that plays through', async (t) => {
  const { call, admin, cohortId } = await enrolled(t);
  const pictures = testPictures();
  const { sessionId } = await call('POST', 'sessions', { cohortId });
  const { streamId } = await call('POST', `sessions/${sessionId}/stream`, {});
  const send = async (from, to) => {
    for (const picture of pictures.slice(from, to)) {
      assert.equal((await call('POST', `sessions/${sessionId}/stream/${streamId}/pictures`, picture)).kept, true);
    }
  };

  const { recordingId } = await call('POST', `sessions/${sessionId}/recording`, {});
  await send(0, 30);
  await call('POST', `sessions/${sessionId}/recording/pause`, {});
  await send(30, 45);
  assert.equal((await call('POST', `sessions/${sessionId}/recording`, { recordingId })).recordingId, recordingId);
  await send(45, 60);
  await call('POST', `sessions/${sessionId}/recording/stop`, {});

  const [recording] = await admin('GET recordings');
  assert.equal(recording.id, recordingId);
  assert.equal(recording.segments, 2);
  // The first second, then the half second from the key picture at which the recording was carried on.
  assert.ok(Math.abs(recording.seconds - 1.5) < 0.1, `${recording.seconds} s`);
  const decoded = execFileSync('ffmpeg', ['-v', 'error', '-i', recording.file, '-f', 'null', '-'], { encoding: 'utf8' });
  assert.equal(decoded, '');
});

test('a stream that the service refuses or that keeps no pictures', async (t) => {
  const { call, admin, cohortId } = await enrolled(t);
  const { sessionId } = await call('POST', 'sessions', { cohortId });
  await admin('POST stream-faults', { name: 'stream-error' });
  assert.equal((await call('POST', `sessions/${sessionId}/stream`, {})).status, 503);
  await admin('DELETE stream-faults');
  await admin('POST stream-faults', { name: 'no-pictures' });
  const { streamId } = await call('POST', `sessions/${sessionId}/stream`, {});
  const [picture] = testPictures();
  assert.equal((await call('POST', `sessions/${sessionId}/stream/${streamId}/pictures`, picture)).kept, false);
});

test('a session dropped mid-stream, and a service that is gone', async (t) => {
  const { call, admin, cohortId } = await enrolled(t);
  const [picture] = testPictures();
  const streaming = async () => {
    const { sessionId } = await call('POST', 'sessions', { cohortId });
    const { streamId } = await call('POST', `sessions/${sessionId}/stream`, {});
    return { sessionId, pictures: `sessions/${sessionId}/stream/${streamId}/pictures` };
  };

  const dropped = await streaming();
  await admin('POST stream-faults', { name: 'drop-session' });
  assert.equal((await call('POST', dropped.pictures, picture)).status, 404);
  const { messages, closed } = await call('POST', `sessions/${dropped.sessionId}/messages`, { after: 0 });
  assert.equal(closed, true);
  assert.equal(messages.at(-1).reason, 'dropped');
  await admin('DELETE stream-faults');

  const live = await streaming();
  const waiting = call('POST', `sessions/${live.sessionId}/messages`, { after: 0 });
  await admin('POST stream-faults', { name: 'service-down' });
  await assert.rejects(waiting);
  await assert.rejects(call('POST', 'sessions', { cohortId }));
  assert.deepEqual(await admin('GET stream-devices'), []);

  await admin('DELETE stream-faults');
  assert.equal((await call('POST', live.pictures, picture)).status, 404);
  assert.equal((await call('POST', 'sessions', { cohortId })).status, 200);
});

test('a recording keeps the times at which the device showed its pictures', async (t) => {
  const { call, admin, cohortId, origin } = await enrolled(t);
  const pictures = testPictures();
  const { sessionId } = await call('POST', 'sessions', { cohortId });
  const { streamId } = await call('POST', `sessions/${sessionId}/stream`, {});
  await call('POST', `sessions/${sessionId}/recording`, {});
  // Two seconds of pictures that the device managed only 20 times a second, from an arbitrary point of its clock.
  for (const [index, picture] of pictures.slice(0, 40).entries()) {
    const response = await fetch(`${origin}/stream/sessions/${sessionId}/stream/${streamId}/pictures`, {
      method: 'POST',
      headers: { Authorization: call.authorization, 'X-Capture-Time': String(7_000_123 + index * 50) },
      body: picture,
    });
    assert.equal((await response.json()).kept, true);
  }
  await call('POST', `sessions/${sessionId}/recording/stop`, {});
  const [recording] = await admin('GET recordings');
  assert.equal(recording.pictures, 40);
  // 39 steps of 50 ms and the last picture's own 33 ms, where 30 a second would have made 1.33 s of them.
  assert.ok(Math.abs(recording.seconds - 1.983) < 0.02, `${recording.seconds} s`);
});

test('a slow link delays a device’s calls, and one given up meanwhile never arrives', async (t) => {
  const { call, admin, cohortId } = await enrolled(t);
  await assert.rejects(admin('POST stream-faults', { name: 'slow-link', delayMs: -1 }));
  await admin('POST stream-faults', { name: 'slow-link', delayMs: 400 });
  const began = Date.now();
  const { sessionId } = await call('POST', 'sessions', { cohortId });
  assert.ok(Date.now() - began >= 400);

  await call('POST', `sessions/${sessionId}/stream`, {});
  const giveUp = new AbortController();
  const request = call('POST', `sessions/${sessionId}/stream/stop`, {}, undefined, giveUp.signal);
  setTimeout(() => giveUp.abort(), 100);
  await assert.rejects(request);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(
    (await admin('GET stream-calls')).map(({ call: made }) => made),
    ['POST sessions', 'POST sessions/:s/stream'],
  );
  assert.equal((await admin('GET stream-devices'))[0].streaming, true);

  await admin('DELETE stream-faults');
  const quick = Date.now();
  await call('POST', `sessions/${sessionId}/stream/stop`, {});
  assert.ok(Date.now() - quick < 400);
});
