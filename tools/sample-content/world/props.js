import * as m from './materials.js';

/** Always the same numbers from 0 to 1, so that the pictures do not change between runs. */
export function randomNumbers(seed) {
  return () => (seed = (seed * 48271) % 2147483647) / 2147483647;
}

/** A wall along x, 0.2 thick behind z = 0, with openings of `{ x, width, bottom, top }`. */
export function wall(place, material, [from, to], [low, high], openings = []) {
  const piece = (left, right, bottom, top) => {
    if (right > left && top > bottom)
      place.box(material, [(left + right) / 2, bottom, 0.1], [right - left, top - bottom, 0.2]);
  };
  const cutting = openings.filter(({ bottom = 0, top }) => bottom < high && top > low).sort((a, b) => a.x - b.x);
  for (const { x, width, bottom = 0, top } of cutting) {
    piece(from, x - width / 2, low, high);
    from = x + width / 2;
    piece(x - width / 2, from, low, bottom);
    piece(x - width / 2, from, top, high);
  }
  piece(from, to, low, high);
}

/** A frame around an opening in such a wall. */
export function frame(place, material, { x, width, bottom = 0, top }, thickness = 0.08) {
  for (const side of [-0.5, 0.5]) place.box(material, [x + side * width, bottom, 0.1], [thickness, top - bottom, 0.26]);
  for (const y of bottom > 0 ? [bottom, top] : [top]) {
    place.box(material, [x, y - thickness / 2, 0.1], [width + thickness, thickness, 0.27]);
  }
}

export const palletHeight = 0.14;

export function pallet(place) {
  for (const x of [-0.55, 0, 0.55]) place.box(m.wood, [x, 0, 0], [0.1, palletHeight - 0.025, 1]);
  place.box(m.deck, [0, palletHeight - 0.025, 0], [1.2, 0.025, 1]);
}

export function drum(place, material) {
  place.cylinder(material, [0, 0, 0], 0.5, 0.85);
  for (const y of [0, 0.28, 0.56, 0.84]) place.cylinder(material, [0, y, 0], 0.525, 0.025);
}

export function stackOfCartons(place, material, layers, random) {
  const height = 0.4;
  for (let layer = 0; layer < layers; layer++) {
    for (const [x, z] of [
      [-0.29, -0.24],
      [0.29, -0.24],
      [-0.29, 0.24],
      [0.29, 0.24],
    ]) {
      if (layer === layers - 1 && layer > 0 && random() < 0.15) continue;
      const base = [x + (random() - 0.5) * 0.02, palletHeight + layer * height, z + (random() - 0.5) * 0.02];
      place.box(material, base, [0.56, height - 0.003, 0.46], { yaw: (random() - 0.5) * 3 });
    }
  }
}

/** A pallet with whatever chance puts on it, at most 1.35 high. */
export function loadedPallet(place, random) {
  pallet(place);
  const choice = random();
  if (choice < 0.2) {
    place.box(m.wrapped, [0, palletHeight, 0], [1.14, 0.9 + random() * 0.3, 0.95]);
  } else if (choice < 0.29) {
    for (const x of [-0.28, 0.28]) for (const z of [-0.25, 0.27]) drum(place.at([x, palletHeight, z]), m.blue);
  } else {
    stackOfCartons(place, m.cartons[Math.floor(random() ** 1.4 * m.cartons.length)], random() < 0.65 ? 3 : 2, random);
  }
}

export function bollard(place) {
  place.cylinder(m.yellow, [0, 0, 0], 0.15, 1.05);
  place.ball(m.yellow, [0, 1.05, 0], 0.15);
  for (const y of [0.55, 0.82]) place.cylinder(m.black, [0, y, 0], 0.154, 0.12);
}

/** A guard rail along z. */
export function railing(place, length) {
  place.bar(
    m.yellow,
    [
      [0, 0, 0],
      [0, 1.05, 0],
      [0, 1.05, length],
      [0, 0, length],
    ],
    0.07,
  );
  place.bar(
    m.yellow,
    [
      [0, 0.55, 0],
      [0, 0.55, length],
    ],
    0.055,
  );
  for (const z of [0, length]) place.box(m.black, [0, 0, z], [0.18, 0.015, 0.18]);
}

export function cone(place) {
  place.box(m.black, [0, 0, 0], [0.36, 0.03, 0.36]);
  place.cylinder(m.hiVisOrange, [0, 0.03, 0], 0.27, 0.65, { taper: 0.18 });
  place.cylinder(m.reflective, [0, 0.33, 0], 0.172, 0.15, { taper: 0.7 });
}

export function table(place, top, [width, height, depth]) {
  place.box(top, [0, height - 0.04, 0], [width, 0.04, depth]);
  for (const x of [-1, 1]) {
    for (const z of [-1, 1])
      place.box(m.black, [x * (width / 2 - 0.06), 0, z * (depth / 2 - 0.06)], [0.04, height - 0.04, 0.04]);
  }
}

export function extinguisher(place, band) {
  place.cylinder(m.red, [0, 0, 0], 0.17, 0.46);
  place.ball(m.red, [0, 0.46, 0], 0.17);
  place.cylinder(band, [0, 0.36, 0], 0.173, 0.07);
  place.cylinder(m.white, [0, 0.14, 0], 0.173, 0.17);
  place.cylinder(m.chrome, [0, 0.53, 0], 0.04, 0.07);
  place.bar(
    m.black,
    [
      [-0.12, 0.66, 0],
      [0.02, 0.6, 0],
      [-0.12, 0.58, 0],
    ],
    0.018,
  );
  place.bar(
    m.black,
    [
      [0.02, 0.57, 0],
      [0.1, 0.55, 0],
      [0.125, 0.42, 0],
      [0.115, 0.14, -0.02],
    ],
    0.022,
  );
}

export function fireDoor(place) {
  frame(place.at([0, 0, -0.02]), m.steel, { x: 0, width: 1.8, top: 2.2 });
  for (const x of [-0.44, 0.44]) {
    place.box(m.green, [x, 0, -0.02], [0.86, 2.16, 0.04]);
    place.bar(
      m.chrome,
      [
        [x - 0.35, 1.05, -0.08],
        [x + 0.35, 1.05, -0.08],
      ],
      0.04,
    );
    place.sign('keepClear', [x, 1.7, -0.04], [0.4, 0.26]);
  }
  place.sign('exit', [0, 2.62, -0.05], [1.17, 0.45], { glow: 1.2 });
}
