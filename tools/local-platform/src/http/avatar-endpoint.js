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
  const base = service.apiBase.replace(/\/v1$/, '');
  const query = request.url.includes('?') ? request.url.slice(request.url.indexOf('?')) : '';
  const headers = { ...request.headers };
  delete headers.host;
  delete headers['content-length'];
  const answer = await fetch(`${base}/${relativePath}${query}`, {
    method: request.method,
    headers,
    body: chunks.length ? Buffer.concat(chunks) : undefined,
  });
  response.writeHead(answer.status, { 'content-type': answer.headers.get('content-type') ?? 'application/json' });
  response.end(Buffer.from(await answer.arrayBuffer()));
}
