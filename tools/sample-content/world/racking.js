import { aisles, bayLength, rackDepth, racks } from './layout.js';
import * as m from './materials.js';
import { loadedPallet, randomNumbers } from './props.js';

const levels = [0, 1.65, 3.3, 4.95];
const frameHeight = 5.6;
const sides = [-rackDepth / 2 + 0.045, rackDepth / 2 - 0.045];

function rackFrame(place) {
  for (const x of sides) {
    place.box(m.upright, [x, 0, 0], [0.09, frameHeight, 0.09]);
    place.box(m.stripes, [x, 0, 0], [0.14, 0.4, 0.14]);
  }
  const zigzag = Array.from({ length: 8 }, (_, step) => [sides[step % 2], 0.3 + step * 0.73, 0]);
  place.bar(m.steel, zigzag, 0.035, 'box');
}

function bay(place, random) {
  for (const y of levels) {
    if (y > 0) for (const x of sides) place.box(m.beam, [x, y - 0.12, 0], [0.05, 0.12, bayLength - 0.09]);
    for (const z of [-0.67, 0.67]) {
      if (random() < 0.88) loadedPallet(place.at([0, y, z], { yaw: 90 + (random() - 0.5) * 3 }), random);
    }
  }
}

export function buildRacking(site) {
  const random = randomNumbers(20240305);
  for (const { x, south, bays } of racks) {
    for (let index = 0; index <= bays; index++) {
      rackFrame(site.at([x, 0, south + index * bayLength]));
      if (index < bays) bay(site.at([x, 0, south + (index + 0.5) * bayLength]), random);
    }
  }
  for (const [index, x] of aisles.entries()) {
    site.sign(`aisle${'ABCDE'[index]}`, [x, 4.3, 13.4], [0.8, 0.8]);
    site.box(m.steel, [x, 3.88, 13.41], [0.84, 0.84, 0.02]);
    for (const side of [-0.3, 0.3])
      site.bar(
        m.steel,
        [
          [x + side, 4.7, 13.41],
          [x + side, 7.5, 13.41],
        ],
        0.012,
      );
  }
}
