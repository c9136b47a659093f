import assert from 'node:assert/strict';
import test from 'node:test';
import { Description } from '../world/description.js';
import { buildSite } from '../world/site.js';
import { onScreen, seenFrom } from './angles.js';
import { scenarios } from './catalogue.js';

const all = Object.values(scenarios(buildSite(new Description((texture) => texture))));
const targetsOf = (element) => element.randomizedLinkToIds ?? (element.linkToId ? [element.linkToId] : []);

/** Follows every link that does not lead back. Gives the scenes met, and the total of points at each ending. */
function playThrough(scenario) {
  const [met, totals] = [new Set(), []];
  const visit = (id, points, path) => {
    const scene = scenario.scenes.find((candidate) => candidate.id === id);
    assert.ok(scene, `there is no scene ${id}`);
    assert.ok(
      scene.elements.some((e) => e.linkToEnding || targetsOf(e).length > 0),
      `${id} has no way out`,
    );
    met.add(id);
    for (const element of scene.elements) {
      const total = points + (element.points ?? 0);
      if (element.linkToEnding) totals.push(total);
      for (const next of targetsOf(element)) if (!path.includes(next)) visit(next, total, [...path, next]);
    }
  };
  visit(scenario.startSceneId, 0, [scenario.startSceneId]);
  return { met, totals };
}

const branching = all.filter((scenario) => scenario.kind !== 'ROLEPLAY');
const roleplays = all.filter((scenario) => scenario.kind === 'ROLEPLAY');

for (const scenario of branching) {
  test(`"${scenario.name}" can be played to the end, through every scene and for every number of stars`, () => {
    const { met, totals } = playThrough(scenario);
    assert.equal(met.size, scenario.scenes.length);
    assert.notEqual(totals.length, 0);
    for (const { points } of scenario.scoringSystem.endingSettings)
      assert.ok(totals.includes(points), `${points} points`);
  });
}

test('together the scenarios use every kind of element, group, hotspot and scene', () => {
  const scenes = branching.flatMap((scenario) => scenario.scenes);
  const elements = scenes.flatMap((scene) => scene.elements);
  const used = (values) => [...new Set(values.filter(Boolean))].sort().join(' ');
  const sceneKind = ({ video, flatBackground }) => video?.qualities[0].kind ?? `FLAT_${flatBackground.kind}`;
  const slides = elements.filter((element) => element.kind === 'SLIDE');

  assert.equal(
    used(elements.map((element) => element.kind)),
    'ANSWER AUDIO BUTTON DIRECTION HOTSPOT INFORMATION MEDIAPANELBUTTON QUESTION SLIDE TIMER TOOLTIP TRANSITION',
  );
  assert.equal(used(elements.map((element) => element.groupKind)), 'AUDIO INFORMATION MEDIAPANEL MPC SEARCH');
  assert.equal(used(elements.map((element) => element.hotspotShape)), 'CIRCLE IMAGE POLYGON');
  assert.equal(used(slides.map((slide) => slide.flatAttachment?.kind ?? 'TEXT')), 'AUDIO IMAGE TEXT VIDEO');
  assert.equal(used(scenes.map(sceneKind)), 'FLAT_IMAGE FLAT_VIDEO IMAGE_180 IMAGE_360 VIDEO_180 VIDEO_360');
});

test('yaw is positive to the right and pitch upward, in a turned panorama and on a flat scene', () => {
  // The fire point is seen from (6, 1.45, 2.3), looking south, so west is to the right.
  assert.deepEqual(seenFrom('firePoint').direction([4, 1.45 + Math.sqrt(8), 0.3]), [45, 45]);
  assert.deepEqual(onScreen([1, 0.5]), [51.22, 0]);
  assert.deepEqual(onScreen([0.5, 0]), [0, 35]);
});

test('the role-plays are briefed in each of their languages, and one hangs up while the other runs to its cap', () => {
  for (const { name, locales, roleplay, translations } of roleplays) {
    for (const locale of locales.filter((code) => code !== 'EN')) {
      const texts = translations[locale];
      assert.ok(texts?.name && texts.roleplay.briefing && texts.roleplay.personaName, `${name} in ${locale}`);
      assert.equal(texts.roleplay.conversation.persona.length, roleplay.conversation.persona.length, name);
      assert.equal(texts.roleplay.conversation.hangUp, roleplay.conversation.hangUp, name);
    }
    assert.ok(roleplay.maxDurationSeconds >= 60, `${name} shows its duration`);
  }
  assert.deepEqual(
    roleplays.map(({ roleplay }) => roleplay.conversation.hangUp),
    [true, false],
  );
});
