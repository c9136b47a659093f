import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { connect, folderWith } from './harness.js';

const files = {
  'hall/low.jpg': '1234',
  'hall/high.jpg': '12345678',
  'hall/the bell.mp3': '12',
  'hall/scenario.json': {
    id: '101',
    draftId: '1',
    name: 'Hall',
    courseIds: ['9'],
    imageUrl: 'https://example.com/cover.jpg',
    scoringSystem: {
      kind: 'ADD',
      endingSettings: [
        { points: 20, stars: 3 },
        { points: 10, stars: 1 },
      ],
    },
    scenes: [
      {
        video: {
          qualities: [
            { quality: 'LOW', url: 'low.jpg' },
            { quality: 'HIGH', url: 'high.jpg' },
          ],
        },
        elements: [
          { id: 'a', points: 10, flatAttachment: { variants: [{ url: 'the bell.mp3' }], waveform: [0.25, 1] } },
          { id: 'b', points: 10 },
        ],
      },
    ],
  },
  'talk/scenario.json': {
    name: 'Talk',
    kind: 'ROLEPLAY',
    roleplay: { personaName: 'Alex', briefing: 'Listen', openingLine: 'Hello', conversation: { hangUp: false } },
    translations: { NL: { name: 'Gesprek', roleplay: { openingLine: 'Hallo' } } },
  },
};

async function signedIn(t) {
  const server = await connect(t, { contentFolder: folderWith(t, files) });
  const { accessToken } = await server.signIn();
  return { ...server, ask: (operation, variables) => server.send(operation, variables, accessToken) };
}

function run(scenarioId, ...steps) {
  const time = '2024-03-05T14:07:09+01:00';
  const event = (step) => (step.length === 1 ? { kind: 'CLICK', answerId: step } : { kind: step });
  return { events: steps.map((step) => ({ scenarioId, startedAt: time, recordedAt: time, ...event(step) })) };
}

test('a scenario is served with addresses, sizes, its course and its client', async (t) => {
  const { ask } = await signedIn(t);
  const [scenario, other] = await ask('ScenarioById', { id: '101' });
  assert.equal(other, undefined);
  assert.equal(scenario.imageUrl, 'https://example.com/cover.jpg');
  assert.deepEqual(
    scenario.sizes.map((size) => size.byteSize),
    [6, 2, 10],
  );
  const { variants, waveform } = scenario.scenes[0].elements[0].flatAttachment;
  assert.deepEqual([waveform.length, waveform[49], waveform[50], variants[0].size], [100, 0.25, 1, 2]);
  assert.equal(await (await fetch(variants[0].url)).text(), '12');
  assert.equal((await fetch(variants[0].url, { method: 'HEAD' })).headers.get('Content-Length'), '2');

  assert.deepEqual((await ask('Courses'))[0].scenarios, [{ id: '101', draftId: '1', testing: false }]);
  assert.deepEqual(
    (await ask('Clients')).map((client) => client.id),
    [scenario.client.id],
  );
});

test('wrong documents and paths outside the content folder are refused', async (t) => {
  const { post, ask } = await signedIn(t);
  const response = await post({ query: 'query Clients { clients { title } }' });
  assert.equal(response.status, 200);
  assert.equal((await response.json()).errors[0].extensions.code, 'GRAPHQL_VALIDATION_FAILED');
  await assert.rejects(ask('ScenarioById', {}), /GRAPHQL_VALIDATION_FAILED/);

  const root = folderWith(t, { 'content/clients.json': [], 'content-secret': 'x' });
  const { origin } = await connect(t, { contentFolder: path.join(root, 'content') });
  assert.equal((await fetch(`${origin}/media/..%2Fcontent-secret`)).status, 404);
});

test('a session that names content sees only that', async (t) => {
  const { admin, openCode, send } = await signedIn(t);
  for (const [names, ids] of [
    [{ scenarioIds: ['talk'] }, ['talk']],
    [{ courseIds: ['9'] }, ['101']],
  ]) {
    const { accessToken } = await openCode((await admin('POST codes', { type: 'LMS', ...names })).code);
    assert.deepEqual(
      (await send('ScenariosCoursesCheck', null, accessToken)).map(({ id }) => id),
      ids,
    );
  }
});

test('finished attempts set the highscore of their user, which outlasts a new publication', async (t) => {
  const { ask, admin, send, signIn } = await signedIn(t);
  await ask('RecordAttempt', run('101', 'START', 'a', 'ENDING'));
  await ask('RecordAttempt', run('101', 'START', 'a', 'b', 'ABORT'));
  assert.equal((await ask('Scenarios'))[0].highscore, 1);

  await admin('POST scenarios/1/republish', { name: 'New hall' });
  await ask('RecordAttempt', run('101', 'START', 'a', 'b', 'ENDING'));
  const [hall] = await ask('Scenarios');
  assert.notEqual(hall.id, '101');
  assert.deepEqual([hall.draftId, hall.name, hall.highscore], ['1', 'New hall', 3]);
  assert.deepEqual(
    (await admin('GET attempts')).map((attempt) => attempt.points),
    [10, 20, 20],
  );
  assert.equal((await send('Scenarios', null, (await signIn('700001')).accessToken))[0].lastAttemptAt, null);

  await admin('POST scenarios/hall/withdraw');
  assert.deepEqual(
    (await ask('ScenariosCheck')).map(({ id }) => id),
    ['talk'],
  );
});

test('a role-play is translated, judged some time after its end, and can be refused', async (t) => {
  const { ask, admin } = await signedIn(t);
  const [texts] = await ask('ScenarioLocalizedById', { id: 'talk', locale: 'NL' });
  assert.deepEqual([texts.name, texts.roleplay.briefing], ['Gesprek', 'Listen']);

  const start = () =>
    ask('StartRoleplayAttempt', { scenarioId: 'talk', startedAt: 'now', locale: 'NL', clientGreeting: true });
  const { attempt, openingLine, sessionToken } = await start();
  assert.equal(openingLine, 'Hallo');
  // The avatar service asks whether the token is ours, and learns how the call goes.
  const { claims } = await admin('POST conversation-tokens', { token: sessionToken });
  assert.deepEqual([claims.attempt_id, claims.conversation], [attempt.id, { hangUp: false }]);
  await assert.rejects(admin('POST conversation-tokens', { token: `${sessionToken}x` }), /not ours/);
  const state = async (id = attempt.id) => (await ask('RoleplayResult', { attemptId: id })).state;
  assert.equal(await state(), 'PENDING');
  await admin(`POST roleplay-attempts/${attempt.id}/trainee-turns`);
  await ask('EndRoleplayAttempt', { attemptId: attempt.id, reason: 'TIME_UP' });
  assert.deepEqual([await state(), await state()], ['PENDING', 'JUDGED']);

  // A conversation in which the trainee never spoke gives the judge nothing to score, and earns no stars.
  const { attempt: silent } = await start();
  await ask('EndRoleplayAttempt', { attemptId: silent.id, reason: 'CONNECTION_LOST' });
  assert.deepEqual([await state(silent.id), await state(silent.id)], ['PENDING', 'UNSCORED']);
  const stars = Object.fromEntries((await admin('GET roleplay-attempts')).map(({ id, stars }) => [id, stars]));
  assert.deepEqual([stars[attempt.id], stars[silent.id]], [2, null]);
  await assert.rejects(admin('POST roleplay-attempts/nothing/trainee-turns'), /not found/i);

  await admin('POST settings', { roleplayUnavailable: 'CONCURRENCY' });
  assert.equal((await ask('RoleplayAvailability', { scenarioId: 'talk' })).reason, 'CONCURRENCY');
  await assert.rejects(start(), /slot is free \[ROLEPLAY_UNAVAILABLE\]/);
});

test('the program prints its address first and names what is wrong with the content', async (t) => {
  const content = folderWith(t, { 'a/scenario.json': '{', 'b/scenario.json': { imageUrl: 'gone.jpg' } });
  const script = fileURLToPath(new URL('../server.js', import.meta.url));
  const server = spawn(process.execPath, [script, '--port', '0', '--content', content]);
  t.after(() => server.kill());
  assert.match(String(await once(server.stdout, 'data')), /^listening http:\/\/127\.0\.0\.1:\d+\/graphql\n/);

  let report = '';
  for await (const chunk of server.stderr) if ((report += chunk).split('\n').length > 2) break;
  assert.match(report, /a\/scenario\.json is left out.*\n.*b\/gone\.jpg is missing/);
});
