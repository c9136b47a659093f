import { BadToken } from '../model/tokens.js';
import { Refusal } from '../refusal.js';

/** Whoever sent a request, as far as its bearer token tells. Resolvers ask it for what they need. */
export class Caller {
  #platform;

  constructor(platform, authorization) {
    this.#platform = platform;
    if (!authorization) return;
    const token = /^Bearer (\S+)$/.exec(authorization)?.[1];
    if (!token) throw new BadToken('Unauthorized: expected a bearer token');
    this.claims = platform.tokens.verify(token);
  }

  /** The device, user and session of the token, which must be meant for the given use. */
  identity(use = 'access') {
    if (!this.claims) throw Refusal.unauthorized();
    if (this.claims.use !== use) throw new BadToken(`Unauthorized: not a token for ${use}`);
    return {
      device: this.#platform.devices.find(this.claims.device_id),
      user: this.#platform.users.find(this.claims.user_id),
      session: this.#platform.sessions.find(this.claims.session_id),
    };
  }

  device() {
    return this.#required('device');
  }

  user() {
    return this.#required('user');
  }

  session() {
    return this.#required('session');
  }

  #required(member) {
    const value = this.identity()[member];
    if (!value) throw Refusal.unauthorized();
    return value;
  }
}
