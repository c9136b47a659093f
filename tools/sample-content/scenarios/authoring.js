import { sound, sphereMedia } from './attachments.js';

export const ending = Symbol('ending');

/** `to` is a scene's id, several to pick from at random, or `ending`. */
function link(to) {
  if (to === ending) return { linkToEnding: true };
  return Array.isArray(to) ? { randomizedLinkToIds: to } : { linkToId: to };
}

/** An element; `at` is its yaw and pitch, and the other members are the platform's. */
export function element(kind, label, { at, to, ...members } = {}) {
  const anchor = at && { anchorX: at[0], anchorY: at[1] };
  const labelSize = label?.length > 48 ? 'WIDE' : 'NORMAL';
  return { kind, label, labelSize, labelFont: 'LATIN', showLabel: Boolean(label), ...anchor, ...link(to), ...members };
}

/** Elements that are shown together at one place. `shared` members go to each of them. */
export function group(groupKind, [anchorX, anchorY], elements, shared = {}) {
  return elements.map((member) => ({ groupKind, anchorX, anchorY, ...shared, ...member }));
}

export const hotspot = (label, members) => element('HOTSPOT', label, { hotspotSize: 'MEDIUM', ...members });

export const direction = (label, at, to) => element('DIRECTION', label, { at, to });

export const tooltip = (label, at, members) => element('TOOLTIP', label, { at, ...members });

/** A text with a button under it. */
export const message = (at, words, button, to, shared) =>
  group('INFORMATION', at, [element('INFORMATION', words), element('BUTTON', button, { to })], shared);

/** Answers are [words, to, points]. */
export function question(at, words, answers, shared) {
  const choices = answers.map(([label, to, points = 0], index) =>
    element('ANSWER', label, { letter: 'ABCD'[index], to, points }),
  );
  return group('MPC', at, [element('QUESTION', words), ...choices], shared);
}

export const timer = (timerSeconds, to, members) => element('TIMER', undefined, { timerSeconds, to, ...members });

export const slide = (title, content) =>
  element(
    'SLIDE',
    title,
    typeof content === 'string' ? { description: content } : { flatAttachment: content, volume: 90 },
  );

export const mediaPanel = (at, label, labelIconCode, slides) =>
  group('MEDIAPANEL', at, [element('INFORMATION', label, { labelIconCode }), ...slides]);

export const backgroundSound = (name, volume) =>
  group(
    'AUDIO',
    [0, -60],
    [
      element('AUDIO', undefined, {
        flatAttachment: sound(name),
        audioInteraction: 'AUTOPLAY',
        audioLoop: true,
        volume,
      }),
    ],
  );

export const soundButton = (at, label, name) =>
  group('AUDIO', at, [
    element('TOOLTIP', label),
    element('AUDIO', undefined, { flatAttachment: sound(name), audioInteraction: 'ICON', volume: 100 }),
  ]);

/** `backdrop` is the name of a panorama, or an attachment for a flat scene. `parts` are elements and groups. */
export function scene(id, name, backdrop, parts, members = {}) {
  const media =
    typeof backdrop === 'string'
      ? { projection: 'SPHERE', video: sphereMedia(backdrop) }
      : { projection: 'FLAT', flatBackground: backdrop };
  const elements = parts
    .flatMap((part, index) =>
      Array.isArray(part) ? part.map((e) => ({ ...e, groupUuid: `${id}-group-${index}` })) : part,
    )
    .map((member, index) => ({ id: `${id}-${index + 1}`, number: index + 1, ...member }));
  return { id, name, ...media, elementsFadeIn: 0.4, elements, ...members };
}

export const facing = (northOffset) => ({ northOffset: Math.round(northOffset), northOffsetEnabled: true });

export const looping = { videoLoop: 0, videoLoopEnabled: true };

/** Bands are [points, stars, description]. */
export const scoring = (kind, noStarDescription, bands) => ({
  kind,
  noStarDescription,
  endingSettings: bands.map(([points, stars, description]) => ({ points, stars, description })),
});

export const unscored = { kind: 'DISABLED', noStarDescription: 'Thank you for taking part.', endingSettings: [] };

export function scenario(draftId, { clientId = '1', cover, scenes, ...members }) {
  return {
    id: `${draftId}01`,
    draftId,
    locale: 'EN',
    primaryLocale: 'EN',
    locales: [],
    minimalVersion: '8',
    imageUrl: `${cover}.jpg`,
    client: { id: clientId },
    directlyAccessible: true,
    voiceEnabled: false,
    tutorial: false,
    startSceneId: scenes[0].id,
    ...members,
    scenes: scenes.map((member, index) => ({ number: index + 1, ...member })),
  };
}
