import { setTimeout as sleep } from 'node:timers/promises';
import { Refusal, checkMembers, checkOneOf } from '../refusal.js';
import { Reply } from './reply.js';

const half = (reply) => Math.floor(reply.length / 2);

/** Closes the connection once what was written has left. */
function hangUp(response) {
  response.flushHeaders();
  setImmediate(() => response.socket?.end());
}

/** What each type of fault does in place of `(await answer()).send(response)`. */
const effects = {
  status: ({ fault, response }) => Reply.text(fault.status ?? 500, fault.body ?? 'Injected fault').send(response),
  error: ({ fault, response }) => Reply.graphqlError(200, fault.message ?? 'Injected fault', fault.code).send(response),
  body: ({ fault, response }) =>
    Reply.text(200, typeof fault.body === 'string' ? fault.body : JSON.stringify(fault.body ?? null)).send(response),
  empty: ({ response }) => Reply.text(200, '').send(response),
  drop: ({ response }) => response.destroy(),
  redirect: ({ fault, response }) => {
    response.writeHead(fault.status ?? 307, { Location: fault.location, 'Content-Length': 0 });
    response.end();
  },

  async 'drop-answer'({ fault, cleared, answer, response }) {
    await answer();
    if (fault.milliseconds) await Promise.race([sleep(fault.milliseconds), cleared]);
    response.destroy();
  },

  async delay({ fault, answer, response }) {
    await sleep(fault.milliseconds ?? 1000);
    await (await answer()).send(response);
  },

  async hang({ cleared, answer, response }) {
    await cleared;
    if (!response.destroyed) await (await answer()).send(response);
  },

  async truncate({ fault, answer, response }) {
    const reply = await answer();
    await reply.sendStart(response, Math.min(fault.bytes ?? half(reply), reply.length));
    hangUp(response);
  },

  async stall({ fault, cleared, answer, response }) {
    const reply = await answer();
    await reply.sendStart(response, Math.min(fault.bytes ?? half(reply), reply.length));
    response.flushHeaders();
    await cleared;
    hangUp(response);
  },
};

const memberNames = [
  'type',
  'operation',
  'file',
  'path',
  'method',
  'count',
  'skip',
  'status',
  'body',
  'message',
  'code',
  'milliseconds',
  'bytes',
  'location',
];

function matches(fault, { operation, file, method, path }) {
  if (fault.method && fault.method !== method) return false;
  if (path !== undefined || fault.path !== undefined) return fault.path === path;
  if (file === undefined) return fault.operation === '*' || (operation != null && fault.operation === operation);
  return fault.file === '*' || `/${file}`.endsWith(`/${fault.file}`);
}

/** Failures that a test has ordered for an operation or a media file. */
export class Faults {
  #ordered = [];
  #release;
  #cleared;

  constructor() {
    this.clear();
  }

  get pending() {
    return this.#ordered.filter((fault) => fault.count !== 0);
  }

  add(fault) {
    checkMembers(fault, memberNames);
    checkOneOf('type', fault.type, Object.keys(effects));
    if (!fault.operation && !fault.file && !fault.path)
      throw new Refusal("A fault needs an 'operation', a 'file' or a 'path'");
    if (fault.type === 'redirect' && !(typeof fault.location === 'string' && /^3\d\d$/.test(fault.status ?? 307)))
      throw new Refusal("A redirect needs a 'location' and a 'status' from 300 to 399");
    this.#ordered.push(fault);
  }

  /** Also lets go of the requests that hang. */
  clear() {
    this.#ordered = [];
    this.#release?.();
    this.#cleared = new Promise((resolve) => (this.#release = resolve));
  }

  /** Sends the reply that `answer` makes, unless a fault applies to the logged request `entry`. */
  async serve(entry, response, answer) {
    response.on('close', () => (entry.status = response.headersSent ? response.statusCode : null));
    const fault = this.#take(entry);
    if (!fault) return (await answer()).send(response);
    entry.fault = fault.type;
    return effects[fault.type]({ fault, answer, response, cleared: this.#cleared });
  }

  #take(entry) {
    for (const fault of this.pending.filter((candidate) => matches(candidate, entry))) {
      if (fault.skip > 0) {
        fault.skip--;
        continue;
      }
      if (fault.count > 0) fault.count--;
      return fault;
    }
    return undefined;
  }
}
