import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';

/** Sends one request on to the stand-in and gives its answer, trusting the authority that signed its certificate. */
function forward(service, target, method, headers, body) {
  const client = target.protocol === 'https:' ? https : http;
  const ca = service.authority ? fs.readFileSync(service.authority) : undefined;
  return new Promise((resolve, reject) => {
    const outgoing = client.request(target, { method, headers, ca }, (answer) => {
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => resolve({ status: answer.statusCode, type: answer.headers['content-type'], body: Buffer.concat(chunks) }));
      answer.on('error', reject);
    });
    outgoing.on('error', reject);
    outgoing.end(body);
  });
}

/**
 * The avatar service's REST API beside the platform's, as a player finds it when it is given no address of its own:
 * requests go on to the stand-in unchanged, and its answers come back unchanged. The engine session it hands out
 * names the stand-in's own host, so the socket and the talk calls go there directly.
 */
export async function serveAvatarService(platform, request, response, relativePath) {
  const service = platform.avatarService;
  if (!service) {
    response.writeHead(503, { 'content-type': 'application/json' });
    return void response.end(JSON.stringify({ error: 'The avatar service has not been built' }));
  }
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  const query = request.url.includes('?') ? request.url.slice(request.url.indexOf('?')) : '';
  const target = new URL(`${service.apiBase.replace(/\/v1$/, '')}/${relativePath}${query}`);
  const headers = { ...request.headers, host: target.host };
  delete headers['content-length'];
  const body = chunks.length ? Buffer.concat(chunks) : undefined;
  if (body) headers['content-length'] = String(body.length);
  const answer = await forward(service, target, request.method, headers, body);
  response.writeHead(answer.status, { 'content-type': answer.type ?? 'application/json' });
  response.end(answer.body);
}
