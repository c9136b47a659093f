import assert from 'node:assert/strict';
import test from 'node:test';
import { claimsOf, connect, device } from './harness.js';

async function startRegistration({ admin, openCode, send }) {
  const { code } = await admin('POST codes', { type: 'DEVICE_REGISTRATION', confirmationRequired: true });
  const { accessToken } = await openCode(code);
  const session = () => send('CurrentSession', null, accessToken);
  return { accessToken, session, device: { ...device, verificationCode: (await session()).verificationCode } };
}

async function register({ admin, send }, settings) {
  const { verificationCode } = await admin('POST devices', { hardwareId: device.id, ...settings });
  const registered = { ...device, verificationCode };
  return { registered, token: (await send('CreateTokenWithDevice', { device: registered })).accessToken };
}

test('a new registration replaces the old one only when it is confirmed', async (t) => {
  const server = await connect(t);
  const { send, admin } = server;
  const { registered: old } = await register(server, { registration: 'REGISTERED_TRAINEE' });
  const renewal = await startRegistration(server);
  assert.equal((await renewal.session()).state, 'confirmation_required');
  await assert.rejects(send('CreateTokenWithDevice', { device: renewal.device }), /not been confirmed/);
  await send('CreateTokenWithDevice', { device: old });

  await admin('POST sessions/latest/confirm');
  await admin('POST clock', { advanceSeconds: 601 });
  assert.equal((await renewal.session()).state, 'completed');
  const { accessToken } = await send('CreateTokenWithDevice', { device: renewal.device });
  assert.equal(claimsOf(accessToken).device_registration, 'RegisteredGroup');
  await assert.rejects(send('CreateTokenWithDevice', { device: old }), /Invalid verification code/);
});

test('a registration that expired or was cancelled cannot be confirmed', async (t) => {
  const server = await connect(t);
  const endings = {
    expired: () => server.admin('POST sessions/latest/expire'),
    closed: (token) => server.send('UpdateSession', { eventString: 'CLOSE' }, token),
  };
  for (const [state, end] of Object.entries(endings)) {
    const registration = await startRegistration(server);
    await end(registration.accessToken);
    assert.equal((await registration.session()).state, state);
    await assert.rejects(server.admin('POST sessions/latest/confirm'), /not waiting/);
  }
});

test('the mode and the groups of a device decide who can sign in on it', async (t) => {
  const server = await connect(t);
  const { send, admin } = server;
  const { registered, token } = await register(server, { groupIds: ['1'] });
  const member = (userId, input = registered) =>
    send('CreateTokenWithGroupAndUserId', { device: input, userId }, token);
  const guest = () => send('CreateTokenWithGroup', { device: registered }, token);

  const { groups } = await send('CurrentDevice', null, token);
  assert.deepEqual(
    groups.map((group) => group.users.map((user) => user.id)),
    [['1', '3', '4']],
  );
  assert.equal(claimsOf((await member('3')).accessToken).user_id, '3');
  await assert.rejects(member('5'), /not in a group/);
  await assert.rejects(member('3', device), /not registered/);

  await admin('POST devices/headset', { registration: 'REGISTERED_ANONYMOUS' });
  assert.equal((await send('CurrentUser', null, (await guest()).accessToken)).anonymous, true);
  await assert.rejects(member('3'), /not in a group/);
  await admin('POST devices/latest', { registration: 'REGISTERED_TRAINEE' });
  await assert.rejects(guest(), /not registered/);
});

test('a device whose id changed recovers its registration, and a deregistered one does not', async (t) => {
  const server = await connect(t);
  const { send, admin } = server;
  const { registered } = await register(server, { name: 'Dock 4' });
  const recordBy = async (grant, id) =>
    send('CurrentDevice', null, (await send(grant, { device: { ...registered, id } })).accessToken);

  assert.equal((await recordBy('CreateTokenWithDevice', 'changed')).registration, 'UNREGISTERED');
  assert.equal((await recordBy('CreateTokenWithRecovery', 'stable')).name, 'Dock 4');
  assert.equal((await recordBy('CreateTokenWithDevice', 'stable')).registration, 'REGISTERED_GROUP');

  await admin('POST devices/stable/deregister');
  assert.equal((await recordBy('CreateTokenWithDevice', 'stable')).registration, 'UNREGISTERED');
  await assert.rejects(recordBy('CreateTokenWithRecovery', 'stable'), /Invalid request/);
});

test('a device in a cohort connects and reports', async (t) => {
  const server = await connect(t);
  const { send, admin } = server;
  const { token } = await register(server);
  const connectCohort = async () => (await send('ConnectCohort', { streamKitSessionId: 'kit' }, token)).success;
  await assert.rejects(send('CreateCohortToken', null, token), /not in a cohort/);
  assert.equal(await connectCohort(), false);

  await admin('POST devices/latest/cohort', { name: 'Room 2' });
  assert.ok((await send('CreateCohortToken', null, token)).accessToken);
  assert.equal(await connectCohort(), true);
  assert.equal((await send('CurrentDevice', null, token)).activeCohortDevice.streamKitSessionId, 'kit');

  const reports = {
    UpdateStateDevice: { deviceState: { battery: 80 } },
    UpdateStateAttempt: { attemptState: [{ kind: 'START' }] },
    UpdateStateStream: { streaming: false, streamingId: null },
  };
  for (const [operation, variables] of Object.entries(reports)) await send(operation, variables, token);
  assert.deepEqual((await admin('GET devices/latest')).reported, Object.assign({}, ...Object.values(reports)));
});
