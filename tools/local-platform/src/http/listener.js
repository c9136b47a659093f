import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createWebServer } from '../../../local-tls/web-server.js';
import { Platform } from '../platform.js';
import { serveAdmin } from './admin-endpoint.js';
import { serveAvatarService } from './avatar-endpoint.js';
import { serveGraphql } from './graphql-endpoint.js';
import { serveMedia } from './media-endpoint.js';
import { Reply } from './reply.js';
import { serveVoiceModels } from './voice-models-endpoint.js';
import { serveStreaming } from '../../../stream-service/endpoint.js';

const loopback = '127.0.0.1';
const endpoints = new Map([
  ['graphql', serveGraphql],
  ['media', serveMedia],
  ['admin', serveAdmin],
  ['avatar', serveAvatarService],
  ['stream', (platform, ...rest) => serveStreaming(platform.streaming, ...rest)],
  ['voice-models', serveVoiceModels],
]);

async function serve(platform, request, response) {
  try {
    const [, area, ...rest] = decodeURIComponent(request.url.split('?')[0]).split('/');
    const endpoint = endpoints.get(area);
    const welcome = async () =>
      Reply.text(area ? 404 : 200, 'The local platform serves /graphql, /media, /stream, /voice-models and /admin\n');
    if (endpoint) await endpoint(platform, request, response, rest.join('/'));
    // The root is what players ask to learn whether they are online; it goes unlogged.
    else if (!area) await platform.faults.serve({ method: request.method, path: '/' }, response, welcome);
    else await (await welcome()).send(response);
  } catch (error) {
    // A player that cancels a request is no failure of ours.
    if (response.destroyed || response.headersSent) return void response.destroy();
    const ours = !(error instanceof URIError);
    if (ours) console.error(`local-platform: ${request.method} ${request.url} failed:`, error);
    response.writeHead(ours ? 500 : 400).end(error.message);
  }
}

/**
 * Listens on loopback, over HTTPS when `tls` names a folder with a certificate. The options other than `port` and
 * `tls` are the Platform's. Without a `recordingsFolder` the recordings go into a temporary folder, which `close` and
 * `removeTemporary` (for the last moment of the process, when nothing can be awaited) delete.
 */
export async function startServer({ port, tls, recordingsFolder, ...options }) {
  let platform;
  let temporary = recordingsFolder ? undefined : fs.mkdtempSync(path.join(os.tmpdir(), 'local-platform-'));
  const removeTemporary = () => {
    if (temporary) fs.rmSync(temporary, { recursive: true, force: true });
    temporary = undefined;
  };
  const { server, scheme } = createWebServer({
    tls,
    // Idle connections stay open, so that a player never sends a request into one that is being closed.
    keepAliveTimeout: 0,
    onRefused: (reason) => platform?.logRequest({ method: null, refused: reason }),
  });
  const close = async () => {
    server.close().closeAllConnections();
    await platform?.streaming.close();
    await platform?.avatarService?.stop();
    removeTemporary();
  };
  server.listen(port, loopback);
  try {
    await once(server, 'listening');
  } catch (error) {
    removeTemporary();
    throw error;
  }
  const origin = `${scheme}://${loopback}:${server.address().port}`;
  try {
    const recordings = recordingsFolder ?? temporary;
    platform = new Platform({ origin, recordingsFolder: recordings, ...options });
    server.on('request', (request, response) => serve(platform, request, response));
    return { origin, apiUrl: `${origin}/graphql`, platform, recordingsFolder: recordings, close, removeTemporary };
  } catch (error) {
    close();
    throw error;
  }
}
