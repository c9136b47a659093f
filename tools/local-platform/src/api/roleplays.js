import { Refusal } from '../refusal.js';
import { translated } from './catalogue.js';

const defaultDurationSeconds = 300;

/** Players tell the refusals apart by these words. */
const refusals = {
  CONCURRENCY: 'No conversation slot is free',
  BUDGET: 'This role-play cannot be played',
  FAULT: 'The conversation could not start',
};

function roleplayScenario({ library }, id) {
  const scenario = library.scenarios.find((candidate) => candidate.id === id);
  if (!scenario) throw Refusal.notFound(`Scenario ${id}`);
  if (!scenario.roleplay) throw new Refusal('This scenario cannot be played as a role-play', 'ROLEPLAY_UNAVAILABLE');
  return scenario;
}

/**
 * The judge's verdict on an attempt, from what the trainee said: a transcript without one turn of theirs gives it
 * nothing to score, whatever it was set to answer.
 */
export function verdictOn(attempt, verdict) {
  return verdict.state === 'JUDGED' && !attempt.traineeTurns ? { state: 'UNSCORED' } : verdict;
}

function ownAttempt({ platform, caller }, id) {
  const user = caller.user();
  return platform.store.state.roleplayAttempts.find((attempt) => attempt.id === id && attempt.userId === user.id);
}

export const resolvers = {
  Query: {
    roleplayAvailability(_, { scenarioId }, { platform, caller }) {
      caller.user();
      roleplayScenario(platform, scenarioId);
      const { roleplayUnavailable } = platform.store.state.settings;
      const reason = roleplayUnavailable === 'FAULT' ? null : roleplayUnavailable;
      return { available: !reason, reason };
    },

    roleplayResult(_, { attemptId }, context) {
      const attempt = ownAttempt(context, attemptId);
      if (!attempt) return null;
      const { roleplayPendingPolls, roleplayVerdict } = context.platform.store.state.settings;
      if (!attempt.endReason || attempt.polls++ < roleplayPendingPolls) return { state: 'PENDING' };
      const verdict = verdictOn(attempt, roleplayVerdict);
      attempt.stars = verdict.state === 'JUDGED' ? verdict.stars : null;
      return verdict;
    },
  },

  Mutation: {
    startRoleplayAttempt(_, { scenarioId, startedAt, locale, clientGreeting }, { platform, caller }) {
      const { store, tokens } = platform;
      const userId = caller.user().id;
      const { draftId, roleplay } = translated(roleplayScenario(platform, scenarioId), locale);
      const refusal = refusals[store.state.settings.roleplayUnavailable];
      if (refusal) throw new Refusal(refusal, 'ROLEPLAY_UNAVAILABLE');

      const receivedAt = store.timestamp();
      const attempt = {
        id: store.nextId(),
        receivedAt,
        userId,
        scenarioId,
        draftId,
        startedAt,
        locale,
        polls: 0,
        traineeTurns: 0,
      };
      store.state.roleplayAttempts.push(attempt);
      const maxDurationSeconds = roleplay.maxDurationSeconds ?? defaultDurationSeconds;
      return {
        attempt,
        sessionToken: tokens.issue(
          'conversation',
          { attempt_id: attempt.id, conversation: roleplay.conversation ?? null },
          maxDurationSeconds,
        ),
        expiresAt: store.timestamp(maxDurationSeconds),
        maxDurationSeconds,
        openingLine: clientGreeting ? roleplay.openingLine : null,
      };
    },

    endRoleplayAttempt(_, { attemptId, reason }, context) {
      const attempt = ownAttempt(context, attemptId);
      if (!attempt) throw Refusal.notFound(`Attempt ${attemptId}`);
      // The first end counts, and the judge gives its stars then, whether or not the player is still there to ask.
      if (!attempt.endReason) {
        attempt.endReason = reason;
        const verdict = verdictOn(attempt, context.platform.store.state.settings.roleplayVerdict);
        attempt.stars = verdict.state === 'JUDGED' ? verdict.stars : null;
      }
      return { attempt };
    },
  },
};
