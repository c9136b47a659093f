import * as m from './materials.js';
import { worker } from './people.js';
import { pallet, randomNumbers, stackOfCartons } from './props.js';

const glass = { colour: '#1c2a36', gloss: 0.9 };
const beacon = { colour: '#ff9a1f', glow: 4 };

function axle(place, z, halfTrack, diameter, width) {
  for (const side of [-1, 1]) {
    const ends = (inner, outer) => [inner, outer].map((x) => [side * x, diameter / 2, z]);
    place.bar(m.black, ends(halfTrack - width, halfTrack), diameter);
    place.bar(m.steel, ends(halfTrack - 0.01, halfTrack + 0.008), diameter * 0.55);
    place.bar(m.black, ends(halfTrack, halfTrack + 0.025), diameter * 0.2);
  }
}

/** Drives towards +z. */
export function forklift(place) {
  const body = { ...m.yellow, spacing: 0.08 };
  axle(place, 0.4, 0.6, 0.62, 0.22);
  axle(place, -0.95, 0.58, 0.5, 0.2);
  place.box(body, [0, 0.18, -0.3], [1.04, 0.42, 1.6]);
  place.box(body, [0, 0.6, -0.62], [1.02, 0.36, 0.96]);
  place.oval({ colour: '#3b3e44', gloss: 0.4 }, [0, 0.25, -1.1], [1.08, 0.8, 0.72]);
  place.box(m.black, [0, 0.6, 0.42], [0.9, 0.5, 0.2]);
  place.box(m.black, [0, 0.96, -0.45], [0.5, 0.08, 0.5]);
  place.box(m.black, [0, 1, -0.7], [0.48, 0.5, 0.09], { pitch: -8 });
  place.bar(
    m.black,
    [
      [0, 1.05, 0.4],
      [0, 1.36, 0.02],
    ],
    0.05,
  );
  place.cylinder(m.black, [0, 1.36, 0.02], 0.33, 0.025, { pitch: -35 });
  worker(place.at([0, 1.02, -0.48], { yaw: 180 }), { sitting: true, vest: m.hiVisOrange, skin: 1 });

  for (const x of [-0.48, 0.48]) {
    place.bar(
      m.black,
      [
        [x, 0.9, -0.98],
        [x, 2.15, -0.92],
        [x, 2.15, 0.2],
        [x, 0.7, 0.52],
      ],
      0.06,
    );
    place.box(m.black, [x * 0.65, 0.1, 0.8], [0.09, 2.25, 0.14]);
    place.box(m.steel, [x * 0.6, 0.16, 1.45], [0.1, 0.04, 1.1]);
    place.ball(m.lampGlass, [x, 1.85, 0.34], 0.1);
  }
  for (const z of [-0.9, -0.62, -0.35, -0.08, 0.18]) place.box(m.black, [0, 2.14, z], [0.96, 0.035, 0.09]);
  for (const y of [0.25, 0.7, 1.15, 2.25]) place.box(m.black, [0, y, 0.86], [y > 2 ? 0.7 : 0.95, 0.08, 0.08]);
  place.cylinder(m.chrome, [0, 0.2, 0.78], 0.06, 1.7);
  place.cylinder(beacon, [0.35, 2.17, -0.88], 0.11, 0.13, { taper: 0.8 });

  const load = place.at([0, 0.1, 1.44]);
  pallet(load);
  stackOfCartons(load, m.cartons[1], 2, randomNumbers(90210));
}

/** Drives towards +z. */
export function lorry(place) {
  const panels = { colour: '#e4e6e8', spacing: 0.3 };
  place.box(panels, [0, 1.05, -1], [2.5, 2.75, 8.4]);
  for (const yaw of [90, -90]) place.at([0, 0, -1], { yaw }).sign('trailerSide', [0, 2.42, -1.25], [8.2, 2.5]);
  place.box(m.black, [0, 0.55, 0], [1.3, 0.5, 10]);
  for (const x of [-0.9, -0.15, 0.15, 0.9])
    place.bar(
      m.steel,
      [
        [x, 1.1, -5.23],
        [x, 3.75, -5.23],
      ],
      0.04,
    );
  place.box(m.stripes, [0, 0.5, -5.15], [2.4, 0.14, 0.1]);

  const cab = { ...m.white, spacing: 0.2 };
  place.box(cab, [0, 0.95, 4.5], [2.4, 2.2, 2.1]);
  place.box(m.navy, [0, 0.45, 4.55], [2.42, 0.5, 2.1]);
  place.box(glass, [0, 2, 5.55], [2.15, 0.85, 0.02]);
  place.box(glass, [0, 2.05, 4.85], [2.42, 0.75, 1.05]);
  place.box(m.black, [0, 1.05, 5.55], [1.5, 0.7, 0.03]);
  for (const x of [-0.95, 0.95]) place.box(m.chrome, [x, 0.65, 5.6], [0.35, 0.18, 0.03]);
  for (const z of [-3.8, -2.6, 4.3]) axle(place, z, 1.26, 1.02, 0.4);
}
