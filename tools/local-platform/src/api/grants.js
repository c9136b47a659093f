import { createHmac } from 'node:crypto';
import { isRegistered } from '../model/devices.js';
import { isSameSecret } from '../model/tokens.js';
import { Refusal } from '../refusal.js';

const noncesKept = 1000;

function checkAppCredential({ state }, credential) {
  if (!credential) throw new Refusal('appCredential is required');
  const { id, nonce, timestamp, signature } = credential;
  const expected = createHmac('sha256', state.settings.appSecret)
    .update(nonce + timestamp)
    .digest('hex');
  const sound = id === state.settings.appId && /^\d+$/.test(timestamp) && isSameSecret(signature, expected);
  if (!sound || state.spentNonces.includes(nonce)) throw new Refusal('Invalid app credential');
  state.spentNonces = [...state.spentNonces, nonce].slice(-noncesKept);
}

/** Each grant checks its proof and gives the device, user and session that the new tokens speak for. */
const grants = {
  DEMO({ device }, { users, devices }) {
    return { device: devices.identify(device), user: users.addAnonymous({ demo: true }) };
  },

  APP({ device, appCredential }, { store, users, devices }) {
    checkAppCredential(store, appCredential);
    return { device: devices.identify(device), user: users.addAnonymous({ hasAcceptedTermsOfUse: false }) };
  },

  CODE({ device: input, code }, { users, devices, sessions }) {
    const device = devices.identify(input);
    const session = sessions.open(code ?? '', device);
    // A login code gives access to its session alone; the SESSION grant then trades that for the user.
    return { device, session, user: session.sessionType === 'LOGIN' ? undefined : users.find(session.userId) };
  },

  SESSION({ device }, { users, devices }, caller) {
    const session = caller.session();
    if (session.sessionType !== 'LOGIN') throw new Refusal('Only a login session can be exchanged');
    return { device: devices.identify(device), session, user: users.get(session.userId) };
  },

  REFRESH(_, { sessions }, caller) {
    const identity = caller.identity('refresh');
    if (identity.session?.sessionType === 'ANONYMOUS' && sessions.hasEnded(identity.session)) {
      throw new Refusal('Anonymous access has ended');
    }
    return identity;
  },

  // A code that no longer binds this hardware gives a token for an unregistered device, so that it tries RECOVERY.
  DEVICE({ device: input }, { devices, sessions }) {
    const code = input.verificationCode;
    if (!code) throw new Refusal('verificationCode is required');
    if (sessions.all.some((session) => session.verificationCode === code && session.state !== 'completed')) {
      throw new Refusal('The registration has not been confirmed');
    }
    const device = devices.identify(input);
    if (isRegistered(device) && device.verificationCode !== code) throw new Refusal('Invalid verification code');
    return { device };
  },

  RECOVERY({ device }, { devices }) {
    return { device: devices.rebind(device) };
  },

  GROUP({ device: input, userId }, { users, devices }, caller) {
    const device = caller.device();
    const shared = device.registration === 'REGISTERED_GROUP' || device.registration === 'REGISTERED_ANONYMOUS';
    if (!shared || device.verificationCode !== input.verificationCode) {
      throw new Refusal('The device is not registered for shared use');
    }
    if (!userId) return { device, user: users.addAnonymous() };
    if (!devices.groupsOf(device).some((group) => group.userIds.includes(userId))) {
      throw new Refusal('The user is not in a group of this device');
    }
    return { device, user: users.get(userId) };
  },
};

export const resolvers = {
  Mutation: {
    createToken: (_, request, { platform, caller }) =>
      platform.tokens.issuePair(grants[request.grant](request, platform, caller)),
  },
};
