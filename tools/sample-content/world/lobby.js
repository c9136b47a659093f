import { lobby } from './layout.js';
import * as m from './materials.js';
import { helmet } from './people.js';
import { frame, table, wall } from './props.js';

export const lobbyDoor = { x: 0, width: 1.7, top: 2.3 };

const width = lobby.east - lobby.west;
const depth = lobby.north - lobby.south;

function shell(room, walls) {
  const windows = [-1.3, 1.3].map((x) => ({ x, width: 2, bottom: 0.9, top: 2.4 }));
  const heights = [0, lobby.height];
  room.box(m.lobbyFloor, [0, -0.2, 0.1], [width, 0.2, depth + 0.2]);
  room.box(m.ceiling, [0, lobby.height, -0.1], [width + 0.4, 0.2, depth + 0.2]);
  wall(walls.north.at([0, 0, -0.02]), m.plaster, [-width / 2, width / 2], heights, [lobbyDoor]);
  wall(walls.south, m.navy, [-width / 2 - 0.2, width / 2 + 0.2], heights);
  wall(walls.west, m.plaster, [-depth / 2, depth / 2], heights);
  wall(walls.east, m.plaster, [-depth / 2, depth / 2], heights, windows);
  frame(walls.north.at([0, 0, -0.03]), m.navy, lobbyDoor, 0.11);
  for (const opening of windows) {
    frame(walls.east, m.white, opening, 0.06);
    walls.east.box(m.white, [opening.x, 0.9, 0.1], [0.05, 1.5, 0.05]);
  }
  for (const x of [-1.8, 1.8]) {
    for (const z of [-1.5, 1.5]) {
      room.box(m.lampGlass, [x, lobby.height - 0.01, z], [0.58, 0.01, 0.58]);
      room.lamp([x, lobby.height - 0.05, z], [2.9, 2.8, 2.6], lobby);
    }
  }
}

function hangingVest(place, material) {
  place.ball(m.chrome, [0, 0.03, -0.04], 0.035);
  for (const side of [-1, 1]) {
    place.box(material, [side * 0.105, -0.72, -0.05], [0.205, 0.44, 0.04]);
    place.box(material, [side * 0.125, -0.31, -0.05], [0.11, 0.29, 0.038], { roll: side * 9 });
    place.bar(
      m.black,
      [
        [0, 0.03, -0.04],
        [side * 0.14, -0.04, -0.04],
      ],
      0.012,
    );
  }
  for (const y of [-0.62, -0.47]) place.box(m.reflective, [0, y, -0.05], [0.42, 0.05, 0.044]);
}

function equipmentRack(place) {
  place.box({ ...m.oak, gloss: 0, spacing: 0.04 }, [0, 0.5, -0.01], [2.1, 1.55, 0.02]);
  place.box(m.white, [0, 1.62, -0.18], [2.1, 0.1, 0.34]);
  place.box(m.white, [0, 0.3, -0.2], [2.1, 0.04, 0.4]);
  for (const [index, x] of [-0.75, -0.25, 0.25, 0.75].entries()) {
    helmet(place.at([x, 1.725, -0.19]), index < 2 ? m.white : m.yellow);
    hangingVest(place.at([x, 1.5, -0.02]), index === 3 ? m.hiVisOrange : m.hiVis);
    for (const side of [-0.07, 0.07]) {
      place.ball(m.black, [x + side, 0.375, -0.24], [0.11, 0.12, 0.29]);
      place.cylinder(m.black, [x + side, 0.34, -0.16], 0.105, 0.19);
    }
  }
}

function chair(place) {
  const seat = { colour: '#e2621b', spacing: 0.06 };
  table(place, seat, [0.46, 0.47, 0.46]);
  place.box(seat, [0, 0.47, 0.2], [0.46, 0.42, 0.035], { pitch: 8 });
}

export function buildLobby(site) {
  const room = site.at([0, 0, (lobby.north + lobby.south) / 2]);
  const wallAt = (yaw, distance) => room.at([0, 0, 0], { yaw }).at([0, 0, distance]);
  const walls = {
    north: wallAt(0, depth / 2),
    east: wallAt(90, width / 2),
    south: wallAt(180, depth / 2),
    west: wallAt(-90, width / 2),
  };
  shell(room, walls);

  const north = walls.north.at([0, 0, -0.02]);
  north.sign('warehouseDoor', [0, 2.56, 0], [1.66, 0.24]);
  north.sign('protection', [1.85, 1.65, 0], [1.35, 0.93]);
  north.sign('firstAid', [3.05, 1.85, 0], [0.3, 0.39]);
  north.box(m.green, [3.05, 1.25, -0.06], [0.38, 0.3, 0.12]);
  for (const size of [
    [0.16, 0.05],
    [0.05, 0.16],
  ])
    north.box(m.white, [3.05, 1.4 - size[1] / 2, -0.12], [...size, 0.004]);
  equipmentRack(north.at([-2.25, 0, 0]));

  const locker = { colour: '#4f83b8', texture: 'locker', gloss: 0.35 };
  for (let index = 0; index < 10; index++)
    walls.west.box(locker, [-2.4 + index * 0.42, 0.08, -0.25], [0.42, 1.85, 0.5]);
  walls.west.box(m.black, [-0.51, 0, -0.23], [4.2, 0.08, 0.46]);
  table(walls.west.at([-0.5, 0, -1.05]), m.oak, [2.4, 0.45, 0.36]);

  walls.south.box(m.black, [1.5, 1.1, -0.03], [1.66, 0.96, 0.06]);
  walls.south.sign('screen', [1.5, 1.58, -0.052], [1.6, 0.9], { glow: 0.9 });
  walls.south.sign('plan', [-1.2, 1.58, 0], [1.92, 1.08]);

  const meeting = room.at([2.45, 0, -0.9], { yaw: 90 });
  table(meeting, m.oak, [1.9, 0.75, 0.85]);
  for (const x of [-0.5, 0.5]) {
    chair(meeting.at([x, 0, 0.6]));
    chair(meeting.at([x, 0, -0.6], { yaw: 180 + x * 20 }));
    meeting.cylinder(m.white, [x + 0.2, 0.75, x * 0.3], 0.08, 0.1);
    meeting.box(m.white, [x - 0.1, 0.75, -0.1], [0.21, 0.004, 0.3], { yaw: x * 25 });
  }

  return {
    equipment: { centre: north.point([-2.25, 1.25, -0.1]), size: [2, 1.5] },
    firstAid: { centre: north.point([3.05, 1.55, -0.1]), size: [0.55, 1.05] },
    lobbyDoor: { centre: north.point([0, 1.1, 0]), size: [1.7, 2.2] },
  };
}
