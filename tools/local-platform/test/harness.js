import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../src/http/listener.js';

const query = fs.readFileSync(new URL('documents.graphql', import.meta.url), 'utf8');

export const device = { id: 'headset', os: 'Linux', model: 'Test', type: 'Phone', verificationCode: null };

export const claimsOf = (token) => JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString());

/** A temporary folder holding `files`: a map from relative path to text, or to a value to write as JSON. */
export function folderWith(t, files = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'local-platform-'));
  t.after(() => fs.rmSync(root, { recursive: true }));
  for (const [name, content] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), typeof content === 'string' ? content : JSON.stringify(content));
  }
  return root;
}

/** A server for one test, and the means to talk to it as the player does. */
export async function connect(t, options = {}) {
  const server = await startServer({ port: 0, ...options });
  t.after(server.close);

  const post = (body, token) =>
    fetch(server.apiUrl, {
      method: 'POST',
      headers: token ? { Authorization: `Bearer ${token}` } : {},
      body: JSON.stringify(body),
    });

  /** Gives the value of the operation's first field, or throws the failure text that the player would make. */
  async function send(operationName, variables, token) {
    const response = await post({ query, variables, operationName }, token);
    const { data, errors } = await response.json().catch((error) => (response.ok ? Promise.reject(error) : {}));
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    if (errors) throw new Error(`${errors[0].message} [${errors[0].extensions.code}]`);
    return Object.values(data)[0];
  }

  async function admin(call, body) {
    const [method, relativePath] = call.split(' ');
    const response = await fetch(`${server.origin}/admin/${relativePath}`, { method, body: JSON.stringify(body) });
    const answer = await response.json();
    assert.equal(response.status, 200, answer.error);
    return answer;
  }

  const openCode = (code) => send('CreateTokenWithCode', { device, code });

  async function signIn(code = '123456') {
    const { accessToken } = await openCode(code);
    return send('CreateTokenWithLoginSession', { device }, accessToken);
  }

  return { ...server, post, send, admin, openCode, signIn };
}
