import { firePointX, hall, lane } from './layout.js';
import * as m from './materials.js';
import { worker } from './people.js';
import * as props from './props.js';

/** Where people cross the forklift lane. Racks on one side and stock on the other make it a blind corner. */
export function buildCrossing(site) {
  const random = props.randomNumbers(77001);
  for (const x of [-1.05, 1.05]) {
    for (const z of [3.6, 6.3]) props.railing(site.at([x, 0, z]), 2.3);
    props.bollard(site.at([x, 0, lane.north + 0.35]));
  }
  for (const x of [3.7, 5]) {
    for (const y of [0, 1.34]) {
      props.pallet(site.at([x, y, 8.2]));
      site.box(m.wrapped, [x, y + props.palletHeight, 8.2], [1.14, 1.2, 0.95]);
    }
  }
  props.loadedPallet(site.at([3.7, 0, 6.9]), random);
  site.sign('forkliftWarning', [-2.75, 2.1, 13.32], [0.8, 1.08]);
  site.sign('speed', [2.75, 2.1, 13.32], [0.8, 0.8]);
}

/** The middle aisle, with what a safety walk should find there. */
export function buildHazards(site) {
  const leak = site.at([-1.25, 0, 19.2]);
  const puddles = [
    [0, 0, 1.15, 0.95],
    [0.45, -0.35, 0.85, 0.7],
    [0.1, -0.6, 0.6, 0.55],
    [0.75, 0.05, 0.5, 0.4],
  ];
  for (const [index, [x, z, width, depth]] of puddles.entries()) {
    leak.oval(m.oil, [x, 0, z], [width, 0.002 + index * 0.0001, depth]);
  }
  props.drum(leak.at([-0.25, 0.265, 0.3], { pitch: 90, yaw: -20 }), m.red);
  const spillOutline = [
    [-0.68, 0.1],
    [-0.3, -0.9],
    [0.5, -0.95],
    [1, -0.4],
    [1.08, 0.25],
    [0.2, 0.6],
  ];

  site.box(m.cartons[2], [2.02, 3.27, 19.7], [0.7, 0.55, 0.65], { roll: 20, yaw: 12 });

  const blockage = site.at([-0.25, 0, hall.north - 0.9], { yaw: 8 });
  props.pallet(blockage);
  props.stackOfCartons(blockage, m.cartons[0], 3, props.randomNumbers(4242));
  for (let level = 0; level < 5; level++) {
    props.pallet(site.at([1.05, level * props.palletHeight, hall.north - 1.1], { yaw: ((level * 7) % 10) - 5 }));
  }
  return {
    spill: { outline: spillOutline.map(([x, z]) => leak.point([x, 0, z])) },
    looseCarton: { centre: [1.93, 3.53, 19.7], size: [1.15, 1.05] },
    blockedExit: { centre: [0.2, 0.8, hall.north - 1.4], size: [3.2, 1.9] },
  };
}

export function buildFirePoint(site) {
  const place = site.at([firePointX, 0, hall.south], { yaw: 180 });
  place.box({ colour: '#e9e9e6', spacing: 0.04 }, [0, 0.45, -0.015], [2, 1.3, 0.03]);
  const corners = [
    [-1, 0.45],
    [1, 0.45],
    [1, 1.75],
    [-1, 1.75],
  ].map(([x, y]) => [x, y, -0.03]);
  place.bar(m.red, [...corners, ...corners.slice(0, 2)], 0.05);
  place.sign('firePoint', [0, 2.2, -0.02], [0.5, 0.65]);
  place.box(m.red, [1.4, 1.3, -0.025], [0.17, 0.17, 0.05]);
  place.sign('callPoint', [1.4, 1.385, -0.042], [0.17, 0.17]);
  place.bar(
    m.red,
    [
      [1.4, 1.47, -0.02],
      [1.4, 2.2, -0.02],
    ],
    0.02,
  );
  place.ball(m.red, [1.4, 2.25, -0.02], [0.22, 0.22, 0.16]);

  const landmarks = { callPoint: { centre: place.point([1.4, 1.385, -0.05]), size: [0.36, 0.36] } };
  const bands = { water: m.red, foam: { colour: '#eadfae' }, carbonDioxide: m.black };
  for (const [index, [name, band]] of Object.entries(bands).entries()) {
    const x = (index - 1) * 0.6;
    props.extinguisher(place.at([x, 0.58, -0.13]), band);
    place.sign(name, [x, 1.5, -0.03], [0.44, 0.33]);
    landmarks[name] = { centre: place.point([x, 0.9, -0.13]), size: [0.42, 0.85] };
  }
  return landmarks;
}

export function buildDock(site) {
  const random = props.randomNumbers(31337);
  for (const [x, z] of [
    [12.5, 1.7],
    [12.5, 3.1],
    [11.2, 1.7],
    [12.6, 7.2],
  ]) {
    props.loadedPallet(site.at([x, 0, z], { yaw: 90 + (random() - 0.5) * 8 }), random);
  }
  for (let level = 0; level < 8; level++) {
    props.pallet(site.at([2.6, level * props.palletHeight, 1], { yaw: (random() - 0.5) * 6 }));
  }
  for (const z of [7.7, 8.5]) props.cone(site.at([9.6 + z / 8, 0, z]));
  worker(site.at([12.3, 0, 5.3], { yaw: 60 }), { skin: 2 });

  const bench = site.at([9.1, 0, 0.55], { yaw: 180 });
  props.table(bench, m.oak, [2, 0.9, 0.8]);
  bench.box(m.cartons[1], [-0.55, 0.9, 0], [0.5, 0.36, 0.4], { yaw: 10 });
  bench.box(m.cartons[3], [0.05, 0.9, -0.05], [0.32, 0.22, 0.3], { yaw: -14 });
  bench.box(m.cartons[0], [0.4, 0, 0], [0.6, 0.45, 0.5]);
  bench.box(m.black, [0.65, 0.9, 0.15], [0.06, 0.2, 0.05]);
  bench.box(m.black, [0.65, 1.05, 0.12], [0.52, 0.31, 0.02]);
  bench.sign('screen', [0.65, 1.205, 0.12], [0.49, 0.28], { glow: 0.9 });
  bench.sign('plan', [0, 1.95, 0.53], [1.28, 0.72]);
  return { packingBench: { centre: bench.point([0, 1.1, 0]), size: [2.2, 1] } };
}
