/** A session from a learning-management system, or an anonymous one, sees only what it names, if it names any. */
function visibleContent({ platform: { library }, caller }) {
  const { session } = caller.identity();
  const temporary = session?.sessionType === 'LMS' || session?.sessionType === 'ANONYMOUS';
  if (!temporary || session.scenarios.length + session.courses.length === 0) return library;

  const namesScenario = (id) => session.scenarios.some((reference) => reference.id === id);
  const namesCourse = (id) => session.courses.some((reference) => reference.id === id);
  const scenarios = library.scenarios.flatMap((scenario) => {
    const courseIds = scenario.courseIds.filter(namesCourse);
    const named = namesScenario(scenario.id) || namesScenario(scenario.draftId);
    return named || courseIds.length > 0 ? [{ ...scenario, courseIds, directlyAccessible: named }] : [];
  });
  return { clients: library.clients, courses: library.courses.filter(({ id }) => namesCourse(id)), scenarios };
}

export function translated(scenario, locale) {
  const texts = scenario.translations?.[locale];
  if (!texts) return scenario;
  return { ...scenario, ...texts, roleplay: scenario.roleplay && { ...scenario.roleplay, ...texts.roleplay } };
}

function resample(peaks, bars) {
  return Array.from({ length: bars }, (_, bar) => {
    const first = Math.floor((bar * peaks.length) / bars);
    const end = Math.ceil(((bar + 1) * peaks.length) / bars);
    return Math.max(...peaks.slice(first, end));
  });
}

export const resolvers = {
  Query: {
    clients: (_, __, context) => visibleContent(context).clients,
    courses: (_, __, context) => visibleContent(context).courses,
    scenarios: (_, { id, locale }, context) =>
      visibleContent(context)
        .scenarios.filter((scenario) => id == null || scenario.id === id)
        .map((scenario) => translated(scenario, locale)),
  },

  Course: {
    scenarios: (course, _, context) =>
      visibleContent(context).scenarios.filter((scenario) => scenario.courseIds.includes(course.id)),
  },

  FlatAttachment: {
    waveform: ({ waveform }, { bars }) =>
      waveform?.length && bars != null ? resample(waveform, Math.min(Math.max(bars, 1), 1000)) : waveform,
  },
};
