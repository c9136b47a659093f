/** The site in metres: x runs east and z north, from the door between the lobby and the hall. */
export const hall = { west: -15, east: 15, south: 0, north: 24, height: 7.5 };
export const lobby = { west: -3.6, east: 3.6, south: -6.6, north: -0.2, height: 2.9 };

/** Forklifts drive east along the lane; people cross it on the walkway at x = 0. */
export const lane = { south: 9, north: 12.6, middle: 10.8 };
export const walkwayWidth = 1.5;

export const bayLength = 2.8;
export const rackDepth = 1.1;
const rowsFromMiddle = [2.75, 3.95, 8.55, 9.75, 14.2];
export const racks = [
  ...rowsFromMiddle.flatMap((x) => [-x, x].map((side) => ({ x: side, south: 13.4, bays: 3 }))),
  ...rowsFromMiddle.map((x) => ({ x: -x, south: 3, bays: 2 })),
];
export const aisles = [-12, -6.25, 0, 6.25, 12];

/** In the east wall. */
export const dockDoors = [
  { z: 2.4, width: 2.8, height: 3.6, open: false },
  { z: 6.4, width: 2.8, height: 3.6, open: true },
  { z: lane.middle, width: 3.6, height: 4.2, open: true },
];

export const firePointX = 6;
export const assemblyPoint = { x: 32, z: 16 };
