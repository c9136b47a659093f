import { randomBytes, randomInt, randomUUID } from 'node:crypto';
import { Refusal, checkMembers, checkOneOf } from '../refusal.js';

const hour = 3600;
const lifetimeSeconds = { LOGIN: hour, LMS: 24 * hour, ANONYMOUS: 24 * hour, DEVICE_REGISTRATION: 600 };
const optionNames = [
  'type',
  'userId',
  'scenarioIds',
  'courseIds',
  'lmsName',
  'lmsType',
  'groupName',
  'device',
  'confirmationRequired',
  'expiresInSeconds',
];

/** A session is an invitation to sign in. Its six-digit code or its link opens it, once. */
export class Sessions {
  #store;
  #users;
  #devices;

  constructor(store, users, devices) {
    this.#store = store;
    this.#users = users;
    this.#devices = devices;
  }

  get all() {
    return this.#store.state.sessions;
  }

  find(id) {
    return this.all.find((session) => session.id === id);
  }

  /** For admin calls: the id, the six-digit code, or `latest`. */
  named(name) {
    const session =
      name === 'latest' ? this.all.at(-1) : (this.find(name) ?? this.all.findLast((s) => s.launchCode === name));
    if (!session) throw Refusal.notFound(`Session ${name}`);
    return session;
  }

  create(options) {
    checkMembers(options, optionNames);
    const { type = 'LOGIN', scenarioIds = [], courseIds = [] } = options;
    checkOneOf('type', type, Object.keys(lifetimeSeconds));
    const session = {
      ...this.#detailsOf(type, options),
      id: this.#store.nextId(),
      sessionType: type,
      state: 'created',
      launchCode: this.#freeCode(),
      longCode: randomBytes(16).toString('hex'),
      expiresAt: this.#store.timestamp(options.expiresInSeconds ?? lifetimeSeconds[type]),
      scenarios: scenarioIds.map((id) => ({ id })),
      courses: courseIds.map((id) => ({ id })),
    };
    this.all.push(session);
    return session;
  }

  /** What a person is handed to open the session. */
  invitation(session) {
    const email = this.#users.find(session.userId)?.email;
    const query = email ? `?email=${encodeURIComponent(email)}` : '';
    return {
      sessionId: session.id,
      code: session.launchCode,
      longCode: session.longCode,
      link: `nuvaro://player/login/${session.longCode}${query}`,
    };
  }

  open(code, device) {
    const { standingCodes } = this.#store.state;
    const session = Object.hasOwn(standingCodes, code) ? this.create(standingCodes[code]) : this.#unopened(code);
    if (!session) throw this.#wrongCode(device);

    session.deviceId = device.id;
    session.state = 'completed';
    if (session.sessionType === 'DEVICE_REGISTRATION') {
      session.verificationCode = randomUUID();
      session.state = 'confirmation_required';
      if (!session.confirmationRequired) this.confirm(session);
    }
    return session;
  }

  confirm(session) {
    if (this.stateOf(session) !== 'confirmation_required') {
      throw new Refusal(`Session ${session.id} is not waiting for confirmation: it is ${this.stateOf(session)}`);
    }
    this.#devices.register(this.#devices.find(session.deviceId), session.device, session.verificationCode);
    session.state = 'completed';
    return session;
  }

  /** A sign-in or a registration that has completed stays so; the other sessions last until their deadline. */
  stateOf(session) {
    const temporary = session.sessionType === 'LMS' || session.sessionType === 'ANONYMOUS';
    const settled = session.state === 'closed' || (session.state === 'completed' && !temporary);
    return !settled && this.#store.hasPassed(session.expiresAt) ? 'expired' : session.state;
  }

  hasEnded(session) {
    return ['closed', 'expired'].includes(this.stateOf(session));
  }

  #detailsOf(type, options) {
    if (type === 'DEVICE_REGISTRATION') {
      const { device = {}, confirmationRequired = false } = options;
      this.#devices.checkSettings(device);
      return { device, confirmationRequired };
    }
    if (type === 'ANONYMOUS') {
      return { userId: this.#users.addAnonymous().id, groupName: options.groupName ?? 'Open day' };
    }
    const userId = this.#users.get(options.userId ?? this.#store.state.users[0].id).id;
    if (type === 'LOGIN') return { userId };
    return { userId, lmsName: options.lmsName ?? 'Harbourline Academy', lmsType: options.lmsType ?? 'scorm' };
  }

  #unopened(code) {
    return this.all.find(
      (session) => (session.launchCode === code || session.longCode === code) && this.stateOf(session) === 'created',
    );
  }

  #freeCode() {
    for (;;) {
      const code = String(randomInt(100_000, 1_000_000));
      if (!this.#unopened(code) && !this.#store.state.standingCodes[code]) return code;
    }
  }

  #wrongCode(device) {
    const { state } = this.#store;
    state.wrongCodes = state.wrongCodes.filter((entry) => !this.#store.hasPassed(entry.forgottenAt));
    const earlier = state.wrongCodes.filter((entry) => entry.deviceId === device.id);
    if (earlier.length >= state.settings.wrongCodesPerMinute) {
      return new Refusal('Too many attempts', 'RATE_LIMIT_EXCEEDED');
    }
    state.wrongCodes.push({ deviceId: device.id, forgottenAt: this.#store.timestamp(60) });
    return new Refusal('Invalid code');
  }
}
