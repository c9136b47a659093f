import fs from 'node:fs';
import { ServiceError } from './service.js';

const page = fs.readFileSync(new URL('./trainer-page.html', import.meta.url));
const bodyLimit = 8 * 1024 * 1024;

async function readBytes(request) {
  const chunks = [];
  let length = 0;
  for await (const chunk of request) {
    length += chunk.length;
    if (length > bodyLimit) throw new ServiceError(413, 'The body is too large');
    chunks.push(chunk);
  }
  return Buffer.concat(chunks);
}

async function readJson(request) {
  const text = (await readBytes(request)).toString();
  try {
    const value = JSON.parse(text || '{}');
    if (value?.constructor === Object) return value;
  } catch {
    // Answered below.
  }
  throw new ServiceError(400, 'The body must be a JSON object');
}

const bearer = (request) => /^Bearer (.+)$/.exec(request.headers.authorization ?? '')?.[1];

/** Method and path below the service's root, with what each does; `:s`, `:t` and `:d` are path segments. */
const routes = [
  ['POST sessions', (service, { token, json }) => service.openSession(token, json)],
  ['POST sessions/:s/close', (service, { token, s }) => service.closeSession(token, s)],
  ['POST sessions/:s/messages', (service, { token, s, json, signal }) =>
    service.messages(token, s, Number(json.after ?? 0), signal)],
  ['POST sessions/:s/events', (service, { token, s, json }) => service.customEvent(token, s, json)],
  ['POST sessions/:s/stream', (service, { token, s, json, signal }) => service.startStream(token, s, json, signal)],
  ['POST sessions/:s/stream/stop', (service, { token, s }) => service.stopStream(token, s)],
  ['POST sessions/:s/stream/:t/pictures', (service, { token, s, t, bytes, shownAt }) =>
    service.picture(token, s, t, bytes, shownAt)],
  ['POST sessions/:s/recording', (service, { token, s, json }) => service.startRecording(token, s, json)],
  ['POST sessions/:s/recording/pause', (service, { token, s }) => service.pauseRecording(token, s)],
  ['POST sessions/:s/recording/stop', (service, { token, s }) => service.stopRecording(token, s)],
  ['GET devices', (service) => service.devices],
  ['GET scenarios', (service) => service.scenarios()],
  ['POST devices/:d/command', (service, { d, json }) => service.command(d, json)],
].map(([pattern, call]) => {
  const [method, route] = pattern.split(' ');
  const names = [...route.matchAll(/:(\w)/g)].map((match) => match[1]);
  return { pattern: new RegExp(`^${route.replace(/:\w/g, '([^/]+)')}$`), route, method, names, call };
});

/** A device's calls: they cross the link, and those that change something are noted. */
const fromDevice = (route) => route.route.startsWith('sessions');
const noted = (route) => fromDevice(route) && !/pictures$|messages$/.test(route.route);

/** Milliseconds of the device's clock in the capture-time header, or undefined. */
function shownAtOf(request) {
  const value = Number(request.headers['x-capture-time']);
  return Number.isFinite(value) ? value : undefined;
}

const delay = (ms, signal) =>
  new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    signal.addEventListener('abort', () => {
      clearTimeout(timer);
      resolve();
    });
  });

function sendJson(response, status, value) {
  const text = JSON.stringify(value ?? {});
  response.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  response.end(text);
}

/** The live picture of a device as a stream of JPEGs that an image element shows as they come. */
function serveLive(service, deviceId, response) {
  const live = service.livePicture(deviceId);
  if (!live) return sendJson(response, 404, { error: 'The device is not streaming' });
  const boundary = 'picture';
  response.writeHead(200, { 'Content-Type': `multipart/x-mixed-replace; boundary=${boundary}`, 'Cache-Control': 'no-store' });
  const send = (jpeg) =>
    response.write(`--${boundary}\r\nContent-Type: image/jpeg\r\nContent-Length: ${jpeg.length}\r\n\r\n`) &&
    response.write(Buffer.concat([jpeg, Buffer.from('\r\n')]));
  if (live.jpeg) send(live.jpeg);
  const unsubscribe = live.subscribe(send);
  response.on('close', unsubscribe);
}

/** Serves the service below a root of the local platform: the device side, the trainer's page and its live pictures. */
export async function serveStreaming(service, request, response, relativePath) {
  // A service that is down leaves its callers without an answer, as a process that is gone would.
  if (service.isDown) return void request.socket.destroy();
  const url = new URL(request.url, 'http://service');
  if (request.method === 'GET' && relativePath === '') {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': page.length });
    return void response.end(page);
  }
  const live = /^devices\/([^/]+)\/live$/.exec(relativePath);
  if (request.method === 'GET' && live) return serveLive(service, live[1], response);

  const route = routes.find((candidate) => candidate.method === request.method && candidate.pattern.test(relativePath));
  if (!route) return sendJson(response, 404, { error: `No such call: ${request.method} ${relativePath}` });
  const abort = new AbortController();
  response.on('close', () => abort.abort());
  try {
    const values = route.pattern.exec(relativePath).slice(1);
    const context = { token: bearer(request), query: url.searchParams, signal: abort.signal };
    route.names.forEach((name, index) => (context[name] = values[index]));
    if (route.method === 'POST') {
      if (route.pattern.source.includes('pictures')) {
        context.bytes = await readBytes(request);
        context.shownAt = shownAtOf(request);
      } else context.json = await readJson(request);
    }
    if (fromDevice(route) && service.linkDelayMs > 0) {
      await delay(service.linkDelayMs, abort.signal);
      // Gone before it got through: the service never hears of it.
      if (abort.signal.aborted) return;
    }
    if (noted(route)) service.noteCall(`${route.method} ${route.route}`, context.s);
    const answer = await route.call(service, context);
    if (service.isDown) return void request.socket.destroy();
    sendJson(response, 200, answer);
  } catch (error) {
    if (service.isDown) return void request.socket.destroy();
    if (!(error instanceof ServiceError)) throw error;
    if (!response.destroyed) sendJson(response, error.status, { error: error.message });
  }
}
