import { assemblyPoint, lane } from './layout.js';
import * as m from './materials.js';
import { worker } from './people.js';
import { cone, loadedPallet, randomNumbers } from './props.js';
import { lorry } from './vehicles.js';

const yard = { west: 15, east: 41, south: -9, north: 28 };
const roadPaint = { colour: '#d8d8d2', mottle: 0.25, spacing: 0.3 };

function tree(place, random) {
  const height = 6 + random() * 4;
  place.cylinder({ colour: '#57452f', spacing: 1 }, [0, 0, 0], 0.4, height * 0.6, { taper: 0.5 });
  for (let clump = 0; clump < 26; clump++) {
    const [angle, rise] = [random() * 2 * Math.PI, random()];
    const reach = Math.sin((0.15 + 0.85 * rise) * Math.PI) * height * 0.24;
    const centre = [Math.cos(angle) * reach, height * (0.36 + 0.56 * rise), Math.sin(angle) * reach];
    place.ball(m.leaves, centre, height * (0.14 + random() * 0.14));
  }
}

/** Runs along +x. */
function fence(place, length) {
  for (let x = 0; x <= length; x += 0.33) place.box(m.steel, [x, 0, 0], [0.04, 1.9, 0.04]);
  for (const y of [0.3, 1.6]) place.box(m.steel, [length / 2, y, 0], [length, 0.05, 0.05]);
}

export function buildYard(site) {
  const random = randomNumbers(555001);
  const [width, length] = [yard.east - yard.west, yard.north - yard.south];
  site.sun([0.68, 0.62, -0.38], [3.1, 2.8, 2.3]);
  site.box(m.grass, [0, -0.25, 0], [500, 0.2, 500]);
  site.box(m.asphalt, [yard.west + width / 2, -0.2, yard.south + length / 2], [width, 0.2, length]);
  for (const z of [0.2, 4.4, lane.south, lane.north]) site.box(roadPaint, [24, 0, z], [16, 0.002, 0.12]);

  fence(site.at([yard.west, 0, yard.north]), width);
  fence(site.at([yard.east, 0, yard.north], { yaw: 90 }), length);
  fence(site.at([yard.west, 0, yard.south]), width);
  for (let angle = -60; angle < 215; angle += 7.5) {
    tree(site.at([24, 0, 9], { yaw: angle }).at([0, 0, 33 + random() * 14]), random);
  }

  lorry(site.at([23.5, 0, 2.3], { yaw: 90 }));
  for (const z of [14.5, 15.9, 17.3]) loadedPallet(site.at([16.2, 0, z], { yaw: 90 }), random);
  for (const x of [18, 20.5, 23]) cone(site.at([x, 0, lane.north + 0.5]));

  const point = site.at([assemblyPoint.x, 0, assemblyPoint.z], { yaw: 90 });
  point.cylinder(roadPaint, [0, 0, -1], 4.7, 0.002);
  point.cylinder({ ...roadPaint, colour: '#3c8560' }, [0, 0, -1], 4.5, 0.003);
  point.cylinder(m.steel, [0, 0, 0.04], 0.07, 3);
  point.box(m.steel, [0, 1.88, 0], [0.84, 1.08, 0.015]);
  point.sign('assembly', [0, 2.42, 0], [0.8, 1.04]);
  worker(point.at([-1, 0, -0.4], { yaw: -10 }), { vest: m.hiVisOrange, hat: m.red, skin: 1 });
  worker(point.at([1.2, 0, -1.2], { yaw: 110 }), { skin: 2 });
  worker(point.at([0.8, 0, -2], { yaw: 160 }), { hat: m.yellow });

  return {
    assemblySign: { centre: point.point([0, 2.42, 0]), size: [1.4, 1.6] },
    warden: { centre: point.point([-1, 0.95, -0.4]), size: [1, 2.1] },
    yardDoor: { centre: [15, 1.6, lane.middle], size: [3.6, 3.4] },
  };
}
