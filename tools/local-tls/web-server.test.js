import assert from 'node:assert/strict';
import { once } from 'node:events';
import fs from 'node:fs';
import https from 'node:https';
import test from 'node:test';
import { createWebServer } from './web-server.js';

const certificates = new URL('../../build/local-ca/', import.meta.url).pathname;
const ca = fs.readFileSync(`${certificates}ca.pem`);

async function listening(t, options) {
  const refusals = [];
  const web = createWebServer({ ...options, onRefused: (reason) => refusals.push(reason) });
  web.server.listen(0, '127.0.0.1');
  await once(web.server, 'listening');
  t.after(() => web.server.close().closeAllConnections());
  return { ...web, refusals, origin: `${web.scheme}://127.0.0.1:${web.server.address().port}` };
}

test('without a certificate it is plain HTTP and WS', async (t) => {
  const { scheme, webSocketScheme } = await listening(t, {});
  assert.deepEqual([scheme, webSocketScheme], ['http', 'ws']);
});

test('a WebSocket upgrade over TLS is a used connection, and a refused handshake is reported', async (t) => {
  const { server, origin, refusals, webSocketScheme } = await listening(t, { tls: certificates });
  assert.equal(webSocketScheme, 'wss');
  server.on('upgrade', (request, socket) =>
    socket.end('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n'),
  );
  const closed = once(server, 'secureConnection').then(([socket]) => once(socket, 'close'));
  const upgrade = https.get(origin, { ca, headers: { Connection: 'Upgrade', Upgrade: 'websocket' } });
  const [response, socket] = await once(upgrade, 'upgrade');
  assert.equal(response.statusCode, 101);
  socket.destroy();
  await closed;
  assert.deepEqual(refusals, []);

  const refused = once(server, 'tlsClientError');
  await assert.rejects(once(https.get(origin), 'response'), { code: 'UNABLE_TO_VERIFY_LEAF_SIGNATURE' });
  await refused;
  assert.equal(refusals.length, 1);
});
