import { faultNames, slowLinkLongestMs } from '../../../stream-service/service.js';
import { Refusal, checkMembers } from '../refusal.js';

function setClock({ store }, body) {
  checkMembers(body, ['now', 'advanceSeconds']);
  const target = (body.now ? Date.parse(body.now) : store.now()) + (body.advanceSeconds ?? 0) * 1000;
  if (isNaN(target)) throw new Refusal("'now' must be an ISO 8601 time and 'advanceSeconds' a number");
  store.state.clockOffsetMs = target - Date.now();
  return { now: store.timestamp() };
}

function mintTokens({ tokens, users, devices }, body) {
  const { userId = '1', hardwareId = 'admin', ...lifetimes } = body;
  checkMembers(lifetimes, ['accessTokenSeconds', 'refreshTokenSeconds']);
  const user = userId === null ? undefined : users.get(userId);
  return tokens.issuePair({ device: devices.identify({ id: hardwareId }), user }, lifetimes);
}

function putGroup({ store, users }, { id = store.nextId(), ...members }) {
  checkMembers(members, ['name', 'userIds']);
  members.userIds?.forEach((userId) => users.get(userId));
  const { groups } = store.state;
  if (!groups.some((group) => group.id === id)) groups.push({ id, userIds: [] });
  return Object.assign(
    groups.find((group) => group.id === id),
    members,
  );
}

/** The avatar service's stand-in asks whether a session token is one of ours. */
function checkConversationToken({ tokens }, { token }) {
  let claims;
  try {
    claims = tokens.verify(String(token ?? ''));
  } catch (error) {
    throw new Refusal(`The token is refused: ${error.message}`);
  }
  if (claims.use !== 'conversation') throw new Refusal('The token is not for a conversation');
  return { claims };
}

/** The avatar service's stand-in says that the trainee had a turn in an attempt's conversation. */
function countTraineeTurn({ store }, _, id) {
  const attempt = store.state.roleplayAttempts.find((candidate) => candidate.id === id);
  if (!attempt) throw Refusal.notFound(`Attempt ${id}`);
  attempt.traineeTurns += 1;
  return { traineeTurns: attempt.traineeTurns };
}

function registerDevice({ devices }, { hardwareId, ...settings }) {
  if (!hardwareId) throw new Refusal("'hardwareId' is required");
  return devices.register(devices.identify({ id: hardwareId }), settings);
}

/** Method and path below /admin, each with a function of the platform, the JSON body and the path's `*`. */
export const adminCalls = {
  'GET requests': (platform) => platform.requests,
  'DELETE requests': (platform) => void (platform.requests = []),
  'GET attempts': ({ store }) => store.state.attempts,
  'GET roleplay-attempts': ({ store }) => store.state.roleplayAttempts,
  'POST roleplay-attempts/*/trainee-turns': countTraineeTurn,
  'GET outbox': ({ store }) => store.state.outbox,

  'POST codes': ({ sessions }, body) => sessions.invitation(sessions.create(body)),
  'GET sessions': ({ sessions }) => sessions.all.map((session) => ({ ...session, state: sessions.stateOf(session) })),
  'POST sessions/*/confirm': ({ sessions }, _, name) => sessions.confirm(sessions.named(name)),
  'POST sessions/*/close': ({ sessions }, _, name) => Object.assign(sessions.named(name), { state: 'closed' }),
  'POST sessions/*/expire': ({ sessions, store }, { inSeconds = 0 }, name) =>
    Object.assign(sessions.named(name), { expiresAt: store.timestamp(inSeconds) }),
  'POST tokens': mintTokens,
  'POST tokens/revoke': ({ tokens }) => tokens.revokeAccessTokens(),
  'POST conversation-tokens': checkConversationToken,
  'GET avatar-service': ({ avatarService }) => avatarService ?? {},

  'GET users': ({ store }) => store.state.users,
  'POST users': ({ users }, body) => (users.find(body.id) ? Object.assign(users.get(body.id), body) : users.add(body)),
  'GET groups': ({ store }) => store.state.groups,
  'POST groups': putGroup,

  'GET devices': ({ devices }) => devices.all,
  'POST devices': registerDevice,
  'GET devices/*': ({ devices }, _, name) => devices.named(name),
  'POST devices/*': ({ devices }, body, name) => devices.change(devices.named(name), body),
  'POST devices/*/deregister': ({ devices }, _, name) => devices.deregister(devices.named(name)),
  'POST devices/*/unbind': ({ devices }, _, name) => Object.assign(devices.named(name), { hardwareId: null }),
  'POST devices/*/cohort': ({ devices }, body, name) => devices.joinCohort(devices.named(name), body),
  'DELETE devices/*/cohort': ({ devices }, _, name) => Object.assign(devices.named(name), { activeCohortDevice: null }),
  'POST devices/*/command': ({ devices, streaming }, command, name) => streaming.command(devices.named(name).id, command),
  'POST devices/*/drop-stream-session': ({ devices, streaming }, _, name) => streaming.dropSessions(devices.named(name).id),

  'GET stream-devices': ({ streaming }) => streaming.devices,
  'GET recordings': ({ streaming }) => Promise.all([...streaming.recordings.values()].map((r) => r.describe())),
  'GET stream-faults': ({ streaming }) => [...streaming.faults],
  'POST stream-faults': ({ streaming }, { name, delayMs }) => {
    if (!faultNames.includes(name)) throw new Refusal(`'name' is one of ${faultNames.join(', ')}`);
    if (delayMs !== undefined && !(Number.isInteger(delayMs) && delayMs >= 0 && delayMs <= slowLinkLongestMs)) {
      throw new Refusal(`'delayMs' is a whole number of milliseconds up to ${slowLinkLongestMs}`);
    }
    streaming.addFault(name, { delayMs });
  },
  'DELETE stream-faults': ({ streaming }) => streaming.clearFaults(),
  'GET stream-calls': ({ streaming }) => streaming.calls,

  'POST scenarios/*/republish': ({ library }, changes, name) => library.republish(name, changes),
  'POST scenarios/*/withdraw': ({ library }, _, name) => library.withdraw(name),
  'POST content/reload'({ library }) {
    library.reload();
    return { problems: [...library.problems] };
  },

  'GET faults': ({ faults }) => faults.pending,
  'POST faults': ({ faults }, body) => faults.add(body),
  'DELETE faults': ({ faults }) => faults.clear(),

  'POST settings'({ store }, body) {
    checkMembers(body, Object.keys(store.state.settings));
    Object.assign(store.state.settings, body);
  },
  'POST clock': setClock,
  'POST reset': (platform) => platform.reset(),
};
