/**
 * What a trainer reads of a trainee's run from the events that the device last reported: the scenario, the scene that
 * the trainee is in, and each step in words. `scenarios` are the library's; a run of a scenario that it does not
 * have is named by its id.
 */
export function describeRun(events, scenarios) {
  if (!Array.isArray(events) || events.length === 0) return null;
  const first = events[0];
  const scenario = scenarios.find((candidate) => candidate.id === String(first.scenarioId));
  const scenes = new Map((scenario?.scenes ?? []).map((scene) => [scene.id, scene]));
  const sceneName = (id) => {
    const scene = scenes.get(id);
    return scene?.name || (scene ? `Scene ${scene.number}` : id);
  };
  const elementOf = (sceneId, elementId) => scenes.get(sceneId)?.elements?.find((element) => element.id === elementId);

  let current = scenario?.startSceneId;
  let finished = false;
  const steps = [];
  for (const event of events) {
    const kind = String(event.kind ?? '').toUpperCase();
    const at = event.recordedAt ?? null;
    if (kind === 'START') {
      steps.push({ at, text: `Started “${scenario?.name ?? first.scenarioId}”` });
    } else if (kind === 'ENDING' || kind === 'ABORT') {
      finished = true;
      steps.push({ at, text: kind === 'ENDING' ? 'Reached the end' : 'Stopped playing' });
    } else {
      const element = elementOf(event.sceneId, event.answerId);
      const what = element?.label ? `“${element.label}”` : kind === 'TIMER' ? 'the timer ran out' : 'an element';
      steps.push({ at, text: `${sceneName(event.sceneId)}: ${kind === 'TIMER' ? what : `chose ${what}`}` });
      if (element?.linkToId) current = element.linkToId;
      if (element?.linkToEnding) finished = true;
    }
  }
  return {
    scenario: scenario?.name ?? String(first.scenarioId),
    scene: finished || !current ? null : sceneName(current),
    finished,
    steps,
  };
}
