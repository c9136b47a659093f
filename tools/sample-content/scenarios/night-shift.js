import * as a from './authoring.js';

/** The same numbers on every run, so that the output stays as new as its sources. */
function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const rooms = ['aisle', 'lobby', 'dock'];
const areas = ['Goods in', 'Racking', 'Chiller', 'Dispatch', 'Charging bay', 'Mezzanine'];

/**
 * A long test publication, so that an author's map of it has lanes, columns and loops to show. Each of twelve rounds
 * starts at a checkpoint with a question. Two answers meet again at the end of the round, one of them after a way
 * picked at random; the third ends the shift. Some scenes send the trainee back to an earlier checkpoint.
 */
export const nightShift = () => {
  const random = seeded(60);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const rounds = 12;
  const scenes = [];
  const id = (round, part) => `r${round + 1}-${part}`;

  for (let round = 0; round < rounds; round += 1) {
    const area = areas[round % areas.length];
    const next = round + 1 < rounds ? id(round + 1, 'check') : a.ending;
    const room = rooms[round % rooms.length];
    const answers = ['Stop and clear it', 'Carry on with the round', 'Call the team leader'].map((words, index) => [
      words,
      id(round, ['left', 'middle', 'right'][index]),
      Math.floor(random() * 4),
    ]);
    scenes.push(
      a.scene(id(round, 'check'), `${area}: checkpoint ${round + 1}`, room, [
        a.question([-12, 4], `Round ${round + 1}. Something is not right in ${area.toLowerCase()}. What do you do?`, answers),
      ]),
    );
    const back = round > 1 ? id(Math.floor(random() * (round - 1)), 'check') : id(round, 'check');
    scenes.push(
      a.scene(id(round, 'left'), `${area}: a blocked exit`, room, [
        a.message([0, 6], 'Pallets stand in front of the fire exit.', 'Clear it', id(round, 'join'), { points: 1 }),
        a.direction('Walk back', [-60, -10], back),
      ]),
      a.scene(id(round, 'middle'), `${area}: on the round`, pick(rooms), [
        a.message([0, 6], 'Nobody else is about. Which way now?', 'Pick a way', [id(round, 'join'), id(round, 'right')]),
      ]),
      a.scene(id(round, 'right'), `${area}: the team leader`, room, [
        a.message([0, 6], 'The team leader takes over and sends you home.', 'Finish the shift', a.ending, { points: 2 }),
        a.timer(20, pick([back, id(round, 'check')])),
      ]),
      a.scene(id(round, 'join'), `${area}: done`, room, [
        a.message([0, 6], round + 1 < rounds ? 'On to the next part of the round.' : 'The shift is over.', 'Go on', next),
      ]),
    );
  }
  return a.scenario('8', {
    name: 'Night shift',
    description: 'Twelve rounds of a night shift, for authors to try their map on.',
    cover: 'dockPhoto',
    createdAt: '2024-10-21T09:00:00Z',
    testing: true,
    scoringSystem: a.unscored,
    scenes,
  });
};
