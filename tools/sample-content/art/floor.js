import * as layout from '../world/layout.js';
import { harbourlineMark, pictogram, speedLimit } from './pictograms.js';
import { colours, fill, group, line, rect, svg, text, times } from './svg.js';

const { hall, lobby, lane, racks, dockDoors, walkwayWidth, rackDepth, bayLength, firePointX, assemblyPoint } = layout;

/** Both drawings are in metres with north up, so a point's y is minus its z. */
const area = (west, south, width, length, colour, more) => rect(west, -south - length, width, length, colour, more);
const at = (x, z, turn, ...content) => group(`translate(${x} ${-z}) rotate(${turn}) scale(.01)`, content);

function walkway(paint, edge) {
  const half = walkwayWidth / 2;
  const stretches = [
    [hall.south, lane.south],
    [lane.north, hall.north],
  ];
  return [
    stretches.map(([from, to]) => [
      area(-half - 0.09, from, walkwayWidth + 0.18, to - from, edge),
      area(-half, from, walkwayWidth, to - from, paint),
    ]),
    times(5, (i) => area(-half - 0.1, lane.south + 0.25 + i * 0.68, walkwayWidth + 0.2, 0.38, edge)),
  ];
}

function hatching(west, south, width, length, colour) {
  const stripes = times(Math.ceil((width + length) / 0.4), (i) =>
    line(`M${i * 0.4} 0 l${-length} ${length}`, colour, 0.09),
  );
  return [
    `<svg x="${west}" y="${-south - length}" width="${width}" height="${length}">${stripes.join('')}</svg>`,
    area(west, south, width, length, 'none', `stroke="${colour}" stroke-width=".09"`),
  ];
}

/** The concrete of the hall with its joints, tyre marks and paint. */
export function floorPaint() {
  const scale = 128;
  const [width, length] = [hall.east - hall.west, hall.north - hall.south];
  const [white, yellow] = ['#e4e4de', '#e2b318'];
  const tyreMarks = times(14, (i) => {
    const z = lane.south + 0.8 + ((i * 0.77) % 2);
    const aisle = layout.aisles[i % 5] + ((i * 0.41) % 1.2);
    const path = i % 5 === 2 ? `M-15 ${-z} H15` : `M15 ${-z} H${aisle + 3} Q${aisle} ${-z} ${aisle} ${-z - 3} v-6`;
    return line(path, '#000', 0.16, 'opacity=".04"');
  });
  return svg(width * scale, length * scale, fill('#94938e'), [
    group(`scale(${scale}) translate(${-hall.west} ${hall.north})`, [
      times(6, (i) => [
        area(-12.5 + i * 5, 0, 0.015, length, '#666'),
        area(hall.west, 1.6 + i * 4, width, 0.015, '#666'),
      ]),
      [lane.south, lane.north].map((z) => area(hall.west, z - 0.06, width, 0.12, yellow)),
      walkway('#3c8560', white),
      tyreMarks,
      [2.2, 5.4, 14.4, 20.6].map((z) => at(0, z, 0, pictogram('walker', 0, 0, 85, white))),
      at(0, lane.south - 0.42, 0, text(0, 0, 34, white, 'STOP')),
      [-7, 8].map((x) => at(x, lane.middle, 90, speedLimit(0, 0, 150, 10))),
      [-3.6, 4, 12].map((x) => at(x, lane.middle, 0, pictogram('arrow', 0, 0, 130, yellow))),
      hatching(-1.3, hall.north - 1.7, 2.6, 1.65, yellow),
      hatching(firePointX - 1.1, 0.05, 2.2, 0.8, '#b8262c'),
      dockDoors
        .slice(0, 2)
        .map(({ z, width: opening }) => [
          hatching(hall.east - 1.3, z - opening / 2, 1.25, opening, yellow),
          area(hall.east - 4.6, z - opening / 2, 3, opening, 'none', `stroke="${white}" stroke-width=".08"`),
        ]),
    ]),
  ]);
}

export const planSize = { width: 1280, height: 720 };
const plan = { ...planSize, scale: 18, originX: 450, originY: 565 };

/** Where a place on the site lies on the plan, as fractions of its width and height. */
export const onPlan = (x, z) => [
  (plan.originX + x * plan.scale) / plan.width,
  (plan.originY - z * plan.scale) / plan.height,
];

export function sitePlan() {
  const { navy, green, red, ink, paper } = colours;
  const room = ({ west, east, south, north }) =>
    area(west, south, east - west, north - south, '#fff', `stroke="${navy}" stroke-width=".3"`);
  const name = (x, z, words) => at(x, z, 0, text(0, 0, 105, ink, words, { weight: 600 }));
  const badge = (x, z, colour, picture) =>
    at(x, z, 0, rect(-110, -110, 220, 220, colour, 'rx="30"'), pictogram(picture, 0, 0, 170));
  return svg(plan.width, plan.height, fill('#e6ebef'), rect(0, 0, plan.width, 84, navy), harbourlineMark(56, 42, 56), [
    text(100, 55, 36, paper, 'Site plan', { anchor: 'start' }),
    group(`translate(${plan.originX} ${plan.originY}) scale(${plan.scale})`, [
      area(hall.east, -6.6, 25, 30.6, '#cfd6dc'),
      room(hall),
      room(lobby),
      area(hall.west + 0.2, lane.south, 54.8, lane.north - lane.south, '#f6e3a1'),
      walkway('#7cc39c', '#fff'),
      racks.map(({ x, south, bays }) => area(x - rackDepth / 2, south, rackDepth, bays * bayLength, '#6f93bd')),
      dockDoors.slice(0, 2).map(({ z, width }) => area(hall.east - 0.3, z - width / 2, 0.6, width, colours.orange)),
      line(`M0 -25.4 H${assemblyPoint.x} V${-assemblyPoint.z - 2}`, green, 0.25, 'stroke-dasharray=".5 .7"'),
      badge(0, hall.north, green, 'runner'),
      badge(assemblyPoint.x, assemblyPoint.z, green, 'gather'),
      badge(firePointX, 1.4, red, 'flame'),
      name(0, -3.8, 'Lobby'),
      name(9.5, 4.6, 'Loading dock'),
      name(-8, 10.4, 'Forklift lane'),
      name(27, 2, 'Lorry yard'),
    ]),
  ]);
}
