import { Refusal } from '../refusal.js';

export const resolvers = {
  Query: {
    currentUser: (_, __, { caller }) => caller.identity().user,
    currentDevice: (_, __, { caller }) => caller.identity().device,
    currentSession: (_, __, { caller }) => caller.identity().session,
  },

  Mutation: {
    acceptTerms(_, { termsOfUseAccepted }, { caller }) {
      return { currentUser: Object.assign(caller.user(), { hasAcceptedTermsOfUse: termsOfUseAccepted }) };
    },

    updateProfile(_, { firstName, lastName }, { caller }) {
      const user = caller.user();
      user.firstName = firstName ?? user.firstName;
      user.lastName = lastName ?? user.lastName;
      return { currentUser: user };
    },

    createSession(_, { scenarioId }, { platform, caller }) {
      const scenarioIds = scenarioId ? [scenarioId] : [];
      return { session: platform.sessions.create({ userId: caller.user().id, scenarioIds }) };
    },

    startSession(_, { email, locale, theme }, { platform: { store, users, sessions, announce } }) {
      if (!/^[^\s@]+@[^\s@]+$/.test(email?.trim() ?? '')) throw new Refusal('Email is invalid');
      const user = users.withEmail(email);
      const invitation = sessions.invitation(sessions.create({ userId: user.id }));
      store.state.outbox.push({ email: user.email, locale, theme, ...invitation });
      announce(`e-mail to ${user.email}: sign in with ${invitation.code} or ${invitation.link}`);
      return { success: true };
    },

    updateSession(_, { event }, { caller }) {
      const session = caller.session();
      const registering = session.sessionType === 'DEVICE_REGISTRATION';
      if (event === 'START' && !registering) session.state = 'started';
      // Cancelling comes too late once an administrator has confirmed.
      if (event === 'CLOSE' && !(registering && session.state === 'completed')) session.state = 'closed';
      return { session };
    },
  },

  User: {
    activated: (user) => user.activated ?? true,
    administrator: (user) => user.administrator ?? false,
    anonymous: (user) => user.anonymous ?? false,
  },

  Session: {
    state: (session, _, { platform }) => platform.sessions.stateOf(session),
  },

  Device: {
    groups: (device, _, { platform }) => platform.devices.groupsOf(device),
  },

  Group: {
    users: (group, _, { platform }) => group.userIds.map((id) => platform.users.get(id)),
  },
};
