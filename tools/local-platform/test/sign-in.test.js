import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import path from 'node:path';
import test from 'node:test';
import { claimsOf, connect, device, folderWith } from './harness.js';

test('a login code gives its session, and the exchange its user', async (t) => {
  const { send, openCode } = await connect(t);
  const opened = (await openCode('123456')).accessToken;
  assert.equal((await send('CurrentSession', null, opened)).sessionType, 'LOGIN');
  assert.equal(await send('CurrentUser', null, opened), null);

  const { accessToken } = await send('CreateTokenWithLoginSession', { device }, opened);
  assert.equal((await send('CurrentUser', null, accessToken)).hasAcceptedTermsOfUse, true);
  assert.deepEqual([claimsOf(accessToken).user_id, claimsOf(accessToken).session_type], ['1', 'Login']);
});

test('an e-mailed link opens a new account once, which can then be completed and handed over', async (t) => {
  const { send, admin, signIn } = await connect(t);
  await assert.rejects(send('StartSessionWithEmail', { email: 'nobody', locale: 'EN' }), /VALIDATION_FAILED/);
  await send('StartSessionWithEmail', { email: 'new@example.com', locale: 'NL', theme: 'QOMR' });
  const [mail] = await admin('GET outbox');
  const longCode = /\/(\w{32})\?email=new%40example.com$/.exec(mail.link)[1];
  const { accessToken } = await signIn(longCode);
  await assert.rejects(signIn(mail.code), /Invalid code/);
  assert.equal((await send('CurrentUser', null, accessToken)).hasAcceptedTermsOfUse, false);

  await send('AcceptTerms', null, accessToken);
  await send('UpdateProfile', { firstName: 'Noor', lastName: null }, accessToken);
  const { session } = await send('CreateSession', { scenarioId: '7' }, accessToken);
  const elsewhere = (await signIn(session.launchCode)).accessToken;
  const user = await send('CurrentUser', null, elsewhere);
  assert.deepEqual([user.firstName, user.hasAcceptedTermsOfUse], ['Noor', true]);
  assert.deepEqual((await send('CurrentSession', null, elsewhere)).scenarios, [{ id: '7' }]);
});

test('codes expire, and guessing is limited for a minute', async (t) => {
  const { admin, openCode } = await connect(t);
  const { code } = await admin('POST codes');
  await admin('POST clock', { advanceSeconds: 3600 });
  for (const wrong of [code, '000000', 'constructor', '', '1']) await assert.rejects(openCode(wrong), /Invalid code/);
  await assert.rejects(openCode('000000'), /\[RATE_LIMIT_EXCEEDED\]/);
  await openCode('123456');
  await admin('POST clock', { advanceSeconds: 60 });
  await assert.rejects(openCode('000000'), /Invalid code/);
});

test('only a sound token of the right use is taken, and spent refresh tokens stay usable', async (t) => {
  const { send, admin, signIn } = await connect(t);
  const { accessToken, refreshToken } = await signIn();
  const [header, , signature] = accessToken.split('.');
  const payload = Buffer.from(JSON.stringify({ ...claimsOf(accessToken), user_id: '2' })).toString('base64url');
  for (const token of [`${header}.${payload}.${signature}`, 'junk', refreshToken]) {
    await assert.rejects(send('CurrentUser', null, token), /HTTP 401/);
  }
  await assert.rejects(send('RefreshToken', { device }, accessToken), /HTTP 401/);
  await assert.rejects(send('Scenarios'), /Unauthorized/);

  let current = accessToken;
  for (const spoil of [() => admin('POST clock', { advanceSeconds: 3600 }), () => admin('POST tokens/revoke')]) {
    await spoil();
    await assert.rejects(send('CurrentUser', null, current), /HTTP 401/);
    current = (await send('RefreshToken', { device }, refreshToken)).accessToken;
    assert.equal((await send('CurrentUser', null, current)).id, '1');
  }
});

test('anonymous access is not renewed once it has ended, while a closed LMS session is', async (t) => {
  const { send, openCode } = await connect(t);
  const [lms, anonymous] = [await openCode('700002'), await openCode('700003')];
  assert.equal((await send('CurrentSession', null, anonymous.accessToken)).groupName, 'Open day');
  await send('RefreshToken', { device }, anonymous.refreshToken);
  for (const { accessToken } of [lms, anonymous]) await send('UpdateSession', { eventString: 'CLOSE' }, accessToken);
  await assert.rejects(send('RefreshToken', { device }, anonymous.refreshToken), /\[VALIDATION_FAILED\]/);
  assert.equal(claimsOf((await send('RefreshToken', { device }, lms.refreshToken)).accessToken).session_type, 'Lms');
});

test('the demo needs nothing; the application needs a fresh, rightly signed credential', async (t) => {
  const { send } = await connect(t);
  assert.equal(claimsOf((await send('CreateTokenWithDemo', { device })).accessToken).demo, true);

  const grant = (secret) => {
    const signature = createHmac('sha256', secret).update('nonce1700000000').digest('hex');
    const appCredential = { id: 'local-app', nonce: 'nonce', timestamp: '1700000000', signature };
    return send('CreateTokenWithApp', { device, appCredential });
  };
  await assert.rejects(grant('guess'), /Invalid app credential/);
  assert.equal(claimsOf((await grant('local-secret')).accessToken).anonymous, true);
  await assert.rejects(grant('local-secret'), /Invalid app credential/);
});

test('a sign-in survives a restart with the same state file only', async (t) => {
  const stateFile = path.join(folderWith(t), 'new', 'state.json');
  const { accessToken } = await (await connect(t, { stateFile })).signIn();
  assert.equal((await (await connect(t, { stateFile })).send('CurrentUser', null, accessToken)).id, '1');
  await assert.rejects((await connect(t)).send('CurrentUser', null, accessToken), /HTTP 401/);
});
