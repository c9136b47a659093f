import { randomBytes } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const seed = JSON.parse(fs.readFileSync(new URL('../../seed.json', import.meta.url), 'utf8'));

function freshState() {
  return {
    ...structuredClone(seed),
    signingKey: randomBytes(32).toString('hex'),
    tokenGeneration: 0,
    clockOffsetMs: 0,
    lastId: 1000,
    devices: [],
    sessions: [],
    wrongCodes: [],
    spentNonces: [],
    outbox: [],
    attempts: [],
    roleplayAttempts: [],
    publications: {},
  };
}

/** The platform's data as one JSON value, with its clock. Given a file, the data outlives the process. */
export class Store {
  state = freshState();
  #file;
  #savedText;

  constructor(file) {
    this.#file = file;
    if (!file || !fs.existsSync(file)) return;
    try {
      Object.assign(this.state, JSON.parse(fs.readFileSync(file, 'utf8')));
    } catch (error) {
      throw new Error(`cannot read the state in ${file}: ${error.message}`);
    }
  }

  reset() {
    this.state = freshState();
  }

  save() {
    if (!this.#file) return;
    const text = JSON.stringify(this.state, null, 2);
    if (text === this.#savedText) return;
    const temporary = `${this.#file}.tmp`;
    fs.mkdirSync(path.dirname(this.#file), { recursive: true });
    fs.writeFileSync(temporary, text, { mode: 0o600, flush: true });
    fs.renameSync(temporary, this.#file);
    this.#savedText = text;
  }

  nextId() {
    return String(++this.state.lastId);
  }

  /** Milliseconds since 1970 by the platform's clock, which an admin call can move. */
  now() {
    return Date.now() + this.state.clockOffsetMs;
  }

  timestamp(secondsFromNow = 0) {
    return new Date(this.now() + secondsFromNow * 1000).toISOString();
  }

  hasPassed(timestamp) {
    return Date.parse(timestamp) <= this.now();
  }
}
