import { createHmac, randomUUID, timingSafeEqual } from 'node:crypto';

const encode = (value) => Buffer.from(JSON.stringify(value)).toString('base64url');
const header = encode({ alg: 'HS256', typ: 'JWT' });

/** Claims spell REGISTERED_GROUP as RegisteredGroup. */
const claimName = (wireName) => wireName.toLowerCase().replace(/(?:^|_)(.)/g, (_, letter) => letter.toUpperCase());

export function isSameSecret(a, b) {
  const [left, right] = [Buffer.from(a), Buffer.from(b)];
  return left.length === right.length && timingSafeEqual(left, right);
}

/** A bearer token that is forged, expired, revoked or of the wrong use. Answered with HTTP 401. */
export class BadToken extends Error {}

/** Issues and checks the platform's signed tokens. */
export class Tokens {
  #store;

  constructor(store) {
    this.#store = store;
  }

  /** Makes the pair for a device, and for the user and session that go with it when there are any. */
  issuePair({ device, user, session }, lifetimes = {}) {
    const { accessTokenSeconds, refreshTokenSeconds } = { ...this.#store.state.settings, ...lifetimes };
    const claims = {
      user_id: user?.id,
      device_id: device.id,
      device_registration: claimName(device.registration),
      session_id: session?.id,
      session_type: session && claimName(session.sessionType),
      anonymous: user?.anonymous ?? false,
      demo: user?.demo ?? false,
    };
    return {
      accessToken: this.issue('access', claims, accessTokenSeconds),
      refreshToken: this.issue('refresh', claims, refreshTokenSeconds),
    };
  }

  issue(use, claims, lifetimeSeconds) {
    const iat = Math.floor(this.#store.now() / 1000);
    const payload = encode({
      iss: 'local-platform',
      aud: 'nuvaro-player',
      jti: randomUUID(),
      use,
      generation: this.#store.state.tokenGeneration,
      ...claims,
      iat,
      exp: iat + lifetimeSeconds,
    });
    return `${header}.${payload}.${this.#signature(`${header}.${payload}`)}`;
  }

  /** Gives the claims of a sound token and throws BadToken for any other. */
  verify(token) {
    const segments = token.split('.');
    if (segments.length !== 3 || !isSameSecret(segments[2], this.#signature(`${segments[0]}.${segments[1]}`))) {
      throw new BadToken('Unauthorized: the token is not ours');
    }
    const claims = JSON.parse(Buffer.from(segments[1], 'base64url').toString());
    if (claims.exp * 1000 <= this.#store.now()) throw new BadToken('ExpiredSignature');
    if (claims.use === 'access' && claims.generation !== this.#store.state.tokenGeneration) {
      throw new BadToken('Unauthorized: the token was revoked');
    }
    return claims;
  }

  /** Refresh tokens stay usable: queued attempts hold on to old ones. */
  revokeAccessTokens() {
    this.#store.state.tokenGeneration++;
  }

  #signature(text) {
    return createHmac('sha256', this.#store.state.signingKey).update(text).digest('base64url');
  }
}
