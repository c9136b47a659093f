import { Refusal } from '../refusal.js';

function totalPoints(scenario, events) {
  const elements = (scenario.scenes ?? []).flatMap((scene) => scene.elements ?? []);
  const pointsOf = (id) => elements.find((element) => String(element.id) === id)?.points ?? 0;
  return events.reduce((sum, event) => sum + pointsOf(event.answerId), 0);
}

function starsFor(scoringSystem, points) {
  const kind = String(scoringSystem?.kind).toUpperCase();
  if (!scoringSystem?.endingSettings || kind === 'DISABLED') return null;
  const rising = [...scoringSystem.endingSettings].sort((a, b) => a.points - b.points);
  const band =
    kind === 'SUBTRACT' ? rising.find((b) => points <= b.points) : rising.findLast((b) => points >= b.points);
  return band?.stars ?? 0;
}

function attemptsAt(scenario, { platform, caller }) {
  const { attempts, roleplayAttempts } = platform.store.state;
  const userId = caller.identity().user?.id;
  return [...attempts, ...roleplayAttempts].filter(
    (attempt) => attempt.userId === userId && attempt.draftId === scenario.draftId,
  );
}

export const resolvers = {
  Mutation: {
    // A run of a scenario that has since been withdrawn still counts, and a run sent twice is listed twice.
    recordAttempt(_, { events }, { platform: { store, library }, caller }) {
      const user = caller.user();
      if (events.length === 0) throw new Refusal('An attempt needs at least one event');
      const undated = events.find((event) => [event.startedAt, event.recordedAt].some((t) => isNaN(Date.parse(t))));
      if (undated) throw new Refusal(`Event ${undated.uuid} has an unreadable time`);

      const { scenarioId } = events[0];
      const scenario = library.scenarioEverPublishedAs(scenarioId);
      const completed = events.some((event) => event.kind === 'ENDING');
      const points = scenario ? totalPoints(scenario, events) : null;
      store.state.attempts.push({
        id: store.nextId(),
        receivedAt: store.timestamp(),
        userId: user.id,
        deviceId: caller.device().id,
        scenarioId,
        draftId: scenario?.draftId ?? null,
        completed,
        points,
        stars: completed ? starsFor(scenario?.scoringSystem, points) : null,
        events,
      });
      return { status: 'ok' };
    },
  },

  Scenario: {
    highscore(scenario, _, context) {
      const stars = [scenario.highscore, ...attemptsAt(scenario, context).map((attempt) => attempt.stars)];
      const earned = stars.filter((count) => count != null);
      return earned.length > 0 ? Math.max(...earned) : null;
    },

    lastAttemptAt: (scenario, _, context) => attemptsAt(scenario, context).at(-1)?.receivedAt ?? scenario.lastAttemptAt,
  },
};
