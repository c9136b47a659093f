import { Place } from './description.js';
import { buildCrossing, buildDock, buildFirePoint, buildHazards } from './floor-areas.js';
import { buildHall } from './hall.js';
import { lane } from './layout.js';
import { buildLobby, lobbyDoor } from './lobby.js';
import { buildRacking } from './racking.js';
import { forklift } from './vehicles.js';
import { buildYard } from './yard.js';

/**
 * Writes the whole site into the description. Gives the landmarks that scenarios put hotspots on, each a `centre` with
 * a `size` in metres, or an `outline`.
 */
export function buildSite(description) {
  const site = new Place(description);
  buildHall(site, lobbyDoor);
  buildRacking(site);
  forklift(site.at([0, 0, lane.middle], { yaw: 90 }).vehicle);
  buildCrossing(site);
  const areas = [buildLobby, buildHazards, buildFirePoint, buildDock, buildYard];
  return Object.assign({}, ...areas.map((build) => build(site)));
}
