const indoors = 0.85;
const betweenRacks = 1.2;
const outdoors = 0.36;
const eyeHeight = 1.6;

export const framesPerSecond = 24;

const standingAt = (x, z) => [x, eyeHeight, z];
const panorama = { lens: 'sphere', size: [5120, 2560], exposure: indoors };
const photo = { lens: 'flat', size: [1280, 720], exposure: indoors };

/**
 * Every picture and film that is ray-traced. `forklift` is where along its lane the forklift stands, or for a film of
 * some `seconds`, from where to where it drives.
 */
export const views = {
  lobby: { ...panorama, position: standingAt(0, -3.7), forklift: -8 },
  aisle: { ...panorama, position: standingAt(0, 15.3), exposure: betweenRacks, forklift: -8 },
  yard: { ...panorama, position: standingAt(26, 14.6), yaw: 90, exposure: outdoors, forklift: 11 },
  dock: { ...panorama, size: [4096, 4096], stereo: true, position: standingAt(8.4, 4.6), yaw: 90, forklift: 9.5 },
  firePoint: { ...panorama, lens: 'half-sphere', size: [2560, 2560], position: [6, 1.45, 2.3], yaw: 180, forklift: 0 },

  crossing: { ...panorama, size: [3200, 1600], position: standingAt(0, 7.4), forklift: [-11, 13], seconds: 8 },
  laneSide: {
    ...panorama,
    lens: 'half-sphere',
    size: [2560, 1280],
    stereo: true,
    position: standingAt(8, 6.6),
    forklift: [2, 15],
    seconds: 5,
  },
  camera: { ...photo, position: [4.6, 4.6, 12.9], yaw: -118, pitch: -30, forklift: [-11, 4], seconds: 6 },

  crossingPhoto: { ...photo, position: [0.5, 1.5, 5.6], yaw: -6, pitch: 2, forklift: -0.8 },
  forkliftPhoto: { ...photo, position: [11.6, 1.2, 7.2], yaw: -38, pitch: 2, fieldOfView: 44, forklift: 8.2 },
  aislePhoto: { ...photo, position: [0.3, 1.4, 14], yaw: -1, pitch: 3, exposure: betweenRacks, forklift: -8 },
  firePointPhoto: { ...photo, position: [7, 1.4, 3.1], yaw: -158, pitch: 1, fieldOfView: 44, forklift: 0 },
  lobbyPhoto: { ...photo, position: [0, 1.5, -4.4], yaw: -4, pitch: -1, forklift: -8 },
  dockPhoto: { ...photo, position: [6.6, 1.6, 3.2], yaw: 66, pitch: 4, forklift: 11.5 },
  yardPhoto: {
    ...photo,
    position: [33, 1.7, 11],
    yaw: -93,
    pitch: 8,
    fieldOfView: 46,
    exposure: outdoors,
    forklift: 13,
  },
};

/** For each frame of a view, how far the forklift is from where it was modelled. */
export function forkliftOffsets({ forklift, seconds }) {
  if (!seconds) return [[forklift, 0, 0]];
  const [from, to] = forklift;
  const frames = seconds * framesPerSecond;
  return Array.from({ length: frames }, (_, frame) => [from + ((to - from) * frame) / frames, 0, 0]);
}

const qualityScales = { LOW: 0.8, MEDIUM: 0.9, HIGH: 1 };

/** The files made of a view: one for a flat view, and one for each quality otherwise. */
export function renditions(name) {
  const { lens, size, seconds } = views[name];
  const extension = seconds ? 'mp4' : 'jpg';
  if (lens === 'flat') return [{ file: `${name}.${extension}`, width: size[0], height: size[1] }];
  return Object.entries(qualityScales).map(([quality, scale]) => {
    const [width, height] = size.map((pixels) => Math.round((pixels * scale) / 4) * 4);
    return { quality, file: `${name}-${quality.toLowerCase()}.${extension}`, width, height };
  });
}
