import { aisles, dockDoors, hall } from './layout.js';
import * as m from './materials.js';
import { bollard, fireDoor, frame, wall } from './props.js';

const blockworkHeight = 2.4;
const windowBandFrom = 5;
const length = hall.north - hall.south;
const middle = (hall.north + hall.south) / 2;

function hallWall(place, width, openings = []) {
  const span = [-width / 2 - 0.1, width / 2 + 0.1];
  wall(place, m.blockwork, span, [0, blockworkHeight], openings);
  const split = openings.some(({ bottom }) => bottom > windowBandFrom) ? windowBandFrom : hall.height;
  wall(place, m.cladding, span, [blockworkHeight, split], openings);
  wall(place, m.cladding, span, [split, hall.height], openings);
  place.box(m.navy, [0, hall.height - 0.4, 0.22], [width + 0.5, 0.7, 0.04]);
}

function eastWall(site) {
  const inside = site.at([hall.east, 0, middle], { yaw: 90 });
  const outside = site.at([hall.east + 0.2, 0, middle], { yaw: -90 });
  const doors = dockDoors.map(({ z, width, height, open }) => ({ x: middle - z, width, top: height, open }));
  const windows = [2.4, 6.4, 10.8].map((z) => ({ x: middle - z, width: 2.8, bottom: 5.5, top: 6.6 }));
  hallWall(inside, length, [...doors, ...windows]);

  for (const opening of windows) {
    frame(inside, m.navy, opening);
    for (const x of [-0.47, 0.47]) inside.box(m.navy, [opening.x + x, 5.5, 0.1], [0.05, 1.1, 0.05]);
  }
  for (const [index, door] of doors.entries()) {
    const lowEdge = door.open ? door.top - 0.5 : 0;
    frame(inside, m.stripes, door, 0.16);
    inside.box(m.shutter, [door.x, lowEdge, 0.1], [door.width, door.top - lowEdge, 0.06]);
    inside.sign(`door${index + 1}`, [door.x, door.top + 0.5, -0.02], [0.6, 0.6]);
    outside.sign(`door${index + 1}`, [-door.x, door.top + 0.5, -0.02], [0.6, 0.6]);
    for (const side of [-1, 1]) bollard(inside.at([door.x + side * (door.width / 2 + 0.12), 0, -0.35]));
  }
  outside.sign('wordmark', [6.5, 5, 0], [7.7, 2.1]);
}

function roof(site) {
  site.box(m.roofing, [0, hall.height, middle], [hall.east - hall.west + 0.4, 0.2, length + 0.4]);
  for (let z = 4.4; z < hall.north; z += 4.2) {
    for (const y of [6.7, 7.35]) site.box(m.steel, [0, y, z], [hall.east - hall.west, 0.12, 0.12]);
    const zigzag = Array.from({ length: 31 }, (_, step) => [hall.west + step, step % 2 ? 7.4 : 6.76, z]);
    site.bar(m.steel, zigzag, 0.05, 'box');
  }
  for (const x of [-9, -1.6, 9])
    site.bar(
      m.red,
      [
        [x, 6.6, hall.south],
        [x, 6.6, hall.north],
      ],
      0.07,
    );

  for (const x of aisles) {
    for (let z = 2.3; z < hall.north; z += 4.2) {
      site.cylinder(m.steel, [x, 6.5, z], 0.55, 0.22, { taper: 0.3 });
      site.cylinder(m.lampGlass, [x, 6.48, z], 0.48, 0.02);
      site.bar(
        m.black,
        [
          [x, 6.7, z],
          [x, hall.height, z],
        ],
        0.02,
      );
      site.lamp([x, 6.4, z], [6.3, 6.1, 5.8], hall);
    }
  }
}

/** The floor, walls and roof of the warehouse. */
export function buildHall(site, lobbyDoor) {
  const width = hall.east - hall.west;
  site.box(m.hallFloor, [0, -0.2, middle], [width, 0.2, length]);

  const south = site.at([0, 0, hall.south], { yaw: 180 });
  const north = site.at([0, 0, hall.north]);
  const west = site.at([hall.west, 0, middle], { yaw: -90 });
  hallWall(south, width, [lobbyDoor]);
  hallWall(north, width);
  hallWall(west, length);
  eastWall(site);
  roof(site);

  for (const place of [south, north]) {
    for (const x of [-10.5, -4, 4, 10.5]) place.box(m.navy, [x, 0, -0.12], [0.28, hall.height, 0.24]);
  }
  frame(south, m.navy, lobbyDoor, 0.1);
  south.sign('exit', [0, 2.75, 0], [0.91, 0.35], { glow: 1.2 });
  south.sign('wordmark', [0, 4.6, 0], [5.5, 1.5]);
  south.sign('walkway', [-1.7, 1.65, 0], [0.56, 0.76]);
  fireDoor(north);
  west.box(m.shutter, [-1.2, 0, -0.03], [3.4, 4, 0.06]);
  frame(west.at([0, 0, -0.04]), m.stripes, { x: -1.2, width: 3.5, top: 4 }, 0.16);
}
