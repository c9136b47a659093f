import { Refusal } from '../refusal.js';
import { adminCalls } from './admin-calls.js';
import { Reply, readBody } from './reply.js';

const routes = Object.entries(adminCalls).map(([pattern, call]) => ({
  pattern: new RegExp(`^${pattern.replace('*', '([^/]+)')}$`),
  call,
}));

function parseBody(text) {
  try {
    const body = JSON.parse(text || '{}');
    if (body?.constructor === Object) return body;
  } catch (error) {
    throw new Refusal(`The body is not JSON: ${error.message}`);
  }
  throw new Refusal('The body must be a JSON object');
}

async function answer(platform, request, text) {
  const route = routes.find(({ pattern }) => pattern.test(request));
  if (!route) return Reply.json(404, { error: `No admin call '${request}'`, calls: Object.keys(adminCalls) });
  try {
    const result = await route.call(platform, parseBody(text), route.pattern.exec(request)[1]);
    platform.store.save();
    return Reply.json(200, result ?? {});
  } catch (error) {
    if (!(error instanceof Refusal)) throw error;
    return Reply.json(error.extensions.code === 'NOT_FOUND' ? 404 : 400, { error: error.message });
  }
}

export async function serveAdmin(platform, request, response, relativePath) {
  return (await answer(platform, `${request.method} ${relativePath}`, await readBody(request))).send(response);
}
