import { randomUUID } from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { LivePicture } from './live-picture.js';
import { Recording } from './recording.js';

const longPollMs = 20_000;
const messagesKept = 200;
const eventsKept = 20;
const pictureBytesLimit = 4 * 1024 * 1024;
const callsKept = 200;
const slowLinkDefaultMs = 300;
/** The longest delay that a slow link can be given. */
export const slowLinkLongestMs = 60_000;

/**
 * Failures that a test can switch on, each until it is cleared. 'service-down' is the service gone, as if its process
 * had been killed: it forgets its sessions, breaks the connections that it holds and answers nothing more.
 * 'slow-link' puts its `delayMs` between a device and the service: each of the device's calls reaches the service that
 * much later, and one whose connection closes meanwhile never reaches it.
 */
export const faultNames = [
  'stuck-starting',
  'stream-error',
  'drop-session',
  'no-pictures',
  'silent-recovery',
  'service-down',
  'slow-link',
];

export class ServiceError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

/**
 * The streaming service that enrolled headsets talk to: sessions per cohort, one live stream per session and its
 * recordings, and the channel that carries a trainer's text commands to the device and the device's events back.
 *
 * `verify(token)` gives the claims of a cohort token or throws; the service trusts nothing else.
 */
export class StreamService {
  sessions = new Map();
  recordings = new Map();
  faults = new Set();
  /** How late a device's calls arrive, while 'slow-link' is on. */
  linkDelayMs = 0;
  /** The device's calls that reached the service, pictures and message waits aside, oldest first: `{ call, sessionId, at }`. */
  calls = [];
  #verify;
  #folder;
  #now;
  #describe;

  /**
   * `scenarios()` lists what a trainer can start, as `{ id, name }`; `describe(deviceId)` gives what the platform
   * knows of a device for the trainer's page, such as its name and the trainee's run.
   */
  constructor({ verify, recordingsFolder, scenarios = () => [], describe = () => ({}), now = () => Date.now() }) {
    this.#verify = verify;
    this.#describe = describe;
    this.scenarios = scenarios;
    this.#folder = recordingsFolder;
    this.#now = now;
  }

  get isDown() {
    return this.faults.has('service-down');
  }

  /** `options.delayMs` is the slow link's delay. */
  addFault(name, { delayMs } = {}) {
    if (name === 'slow-link') this.linkDelayMs = delayMs ?? slowLinkDefaultMs;
    this.faults.add(name);
    if (name !== 'service-down') return;
    // Nobody is told: a killed service closes nothing in good order. What it had recorded stays playable.
    for (const session of this.sessions.values()) {
      this.#endStream(session);
      session.closed = 'gone';
      for (const wake of session.waiters) wake();
    }
    this.sessions.clear();
  }

  clearFaults() {
    this.faults.clear();
    this.linkDelayMs = 0;
  }

  /** Ends every session and forgets the faults and the calls; recordings stay. */
  reset() {
    for (const session of this.sessions.values()) this.#close(session, 'closed');
    this.sessions.clear();
    this.clearFaults();
    this.calls = [];
  }

  /** Notes a device's call as it reaches the service. */
  noteCall(call, sessionId) {
    this.calls.push({ call, sessionId: sessionId ?? null, at: this.#now() });
    if (this.calls.length > callsKept) this.calls.shift();
  }

  /** A session is opened for the cohort that its token names, and only for that one. */
  openSession(token, { cohortId }) {
    const claims = this.#claimsOf(token);
    if (!cohortId || claims.cohort !== cohortId) throw new ServiceError(403, 'The token is for another cohort');
    for (const old of this.sessions.values()) if (old.deviceId === claims.device_id) this.#close(old, 'replaced');
    const session = {
      id: randomUUID(),
      token,
      deviceId: claims.device_id,
      cohortId,
      openedAt: this.#now(),
      messages: [],
      nextSeq: 1,
      waiters: new Set(),
      events: [],
      stream: null,
      recording: null,
      picture: null,
    };
    this.sessions.set(session.id, session);
    return { sessionId: session.id };
  }

  closeSession(token, sessionId) {
    this.#close(this.#session(token, sessionId), 'closed');
  }

  /** Answers once there are messages after `after`, or after a while with none. */
  async messages(token, sessionId, after, signal) {
    const session = this.#session(token, sessionId, { closedToo: true });
    const pending = () => session.messages.filter((message) => message.seq > after);
    if (pending().length === 0 && !session.closed) {
      const wake = new Promise((resolve) => {
        session.waiters.add(resolve);
        setTimeout(resolve, longPollMs).unref();
        signal?.addEventListener('abort', resolve);
      });
      await wake;
    }
    return { messages: pending(), closed: Boolean(session.closed) };
  }

  customEvent(token, sessionId, { name, payload }) {
    const session = this.#session(token, sessionId);
    if (typeof name !== 'string' || !name) throw new ServiceError(400, "'name' is required");
    session.events.push({ name, payload: typeof payload === 'string' ? payload : null, at: this.#now() });
    if (session.events.length > eventsKept) session.events.shift();
  }

  /** A stream that is asked for again, as after a wake, is the same stream restarted. */
  async startStream(token, sessionId, { recovery = false } = {}, signal) {
    const session = this.#session(token, sessionId);
    if (this.faults.has('stream-error')) throw new ServiceError(503, 'The stream could not be started');
    if (this.faults.has('stuck-starting') || (recovery && this.faults.has('silent-recovery'))) {
      await new Promise((resolve) => signal?.addEventListener('abort', resolve));
      throw new ServiceError(503, 'The stream did not start');
    }
    session.stream ??= { id: randomUUID(), startedAt: this.#now(), pictures: 0, live: new LivePicture() };
    session.stream.recoveries = (session.stream.recoveries ?? 0) + (recovery ? 1 : 0);
    return { streamId: session.stream.id };
  }

  stopStream(token, sessionId) {
    const session = this.#session(token, sessionId);
    this.#endStream(session);
  }

  /**
   * Takes one encoded picture of the stream, with when it was shown in milliseconds of the device's steady clock
   * (absent: one picture's time after the one before); the answer says whether it was kept.
   */
  picture(token, sessionId, streamId, bytes, shownAt) {
    const session = this.#session(token, sessionId);
    if (session.stream?.id !== streamId) throw new ServiceError(409, 'No such stream in this session');
    if (bytes.length > pictureBytesLimit) throw new ServiceError(413, 'The picture is too large');
    if (this.faults.has('no-pictures')) return { kept: false };
    if (this.faults.has('drop-session')) {
      this.#close(session, 'dropped');
      throw new ServiceError(404, 'No such session');
    }
    session.stream.pictures++;
    session.stream.lastPictureAt = this.#now();
    session.stream.live.write(bytes);
    session.recording?.write(bytes, shownAt);
    return { kept: true };
  }

  /** Starts a recording, or carries on the one whose id is given. */
  startRecording(token, sessionId, { recordingId }) {
    const session = this.#session(token, sessionId);
    if (!session.stream) throw new ServiceError(409, 'A recording needs a stream');
    if (session.recording) return { recordingId: session.recording.id };
    let recording = recordingId ? this.recordings.get(recordingId) : undefined;
    if (recordingId && (!recording || recording.cohortId !== session.cohortId)) {
      throw new ServiceError(404, 'No such recording');
    }
    fs.mkdirSync(this.#folder, { recursive: true });
    recording ??= new Recording({
      id: randomUUID(),
      deviceId: session.deviceId,
      cohortId: session.cohortId,
      folder: this.#folder,
    });
    this.recordings.set(recording.id, recording);
    recording.resume();
    session.recording = recording;
    return { recordingId: recording.id };
  }

  pauseRecording(token, sessionId) {
    const session = this.#session(token, sessionId);
    session.recording?.pause();
    const recordingId = session.recording?.id ?? null;
    session.recording = null;
    return { recordingId };
  }

  async stopRecording(token, sessionId) {
    const session = this.#session(token, sessionId);
    const recording = session.recording;
    session.recording = null;
    if (recording) await recording.finish();
    return { recordingId: recording?.id ?? null };
  }

  /** A trainer's text command, for every open session of the device. */
  command(deviceId, command) {
    const text = typeof command === 'string' ? command : JSON.stringify(command);
    const targets = [...this.sessions.values()].filter((session) => session.deviceId === deviceId && !session.closed);
    for (const session of targets) this.#post(session, { kind: 'text', text });
    return { delivered: targets.length };
  }

  /** Ends a device's sessions from the service's side, as a lost connection to the cloud would. */
  dropSessions(deviceId) {
    for (const session of this.sessions.values()) if (session.deviceId === deviceId) this.#close(session, 'dropped');
  }

  /** What a trainer's page shows of each device that has an open session. */
  get devices() {
    return [...this.sessions.values()]
      .filter((session) => !session.closed)
      .map((session) => ({
        deviceId: session.deviceId,
        cohortId: session.cohortId,
        sessionId: session.id,
        streaming: Boolean(session.stream),
        streamId: session.stream?.id ?? null,
        pictures: session.stream?.pictures ?? 0,
        recordingId: session.recording?.id ?? null,
        events: session.events,
        ...this.#describe(session.deviceId),
      }));
  }

  livePicture(deviceId) {
    const session = [...this.sessions.values()].find((candidate) => candidate.deviceId === deviceId && !candidate.closed);
    return session?.stream?.live;
  }

  async finishRecordings() {
    await Promise.all([...this.recordings.values()].map((recording) => recording.finish()));
  }

  async close() {
    for (const session of this.sessions.values()) this.#close(session, 'closed');
    await this.finishRecordings();
  }

  #claimsOf(token) {
    let claims;
    try {
      claims = this.#verify(token ?? '');
    } catch (error) {
      throw new ServiceError(401, error.message);
    }
    if (claims.use !== 'cohort') throw new ServiceError(401, 'A cohort token is needed');
    return claims;
  }

  #session(token, sessionId, { closedToo = false } = {}) {
    const claims = this.#claimsOf(token);
    const session = this.sessions.get(sessionId);
    if (!session || (session.closed && !closedToo)) throw new ServiceError(404, 'No such session');
    if (session.deviceId !== claims.device_id) throw new ServiceError(403, 'The session is another device’s');
    return session;
  }

  #post(session, message) {
    session.messages.push({ seq: session.nextSeq++, ...message });
    if (session.messages.length > messagesKept) session.messages.shift();
    for (const wake of session.waiters) wake();
    session.waiters.clear();
  }

  #endStream(session) {
    session.stream?.live.close();
    session.stream = null;
    session.recording?.pause();
    session.recording = null;
  }

  #close(session, reason) {
    if (session.closed) return;
    this.#endStream(session);
    session.closed = reason;
    this.#post(session, { kind: 'closed', reason });
  }
}

/** Waits for a child process to end and gives its exit code. */
export async function exited(child) {
  if (child.exitCode !== null) return child.exitCode;
  const [code] = await once(child, 'exit');
  return code;
}

export const recordingPath = (folder, id) => path.join(folder, `${id}.mkv`);
