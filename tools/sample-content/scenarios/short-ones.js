import { seenFrom } from './angles.js';
import * as a from './authoring.js';

export const tutorial = ({ equipment }) =>
  a.scenario('5', {
    name: 'How to play',
    description: 'Look around, press a button and select a hotspot.',
    cover: 'lobbyPhoto',
    createdAt: '2024-12-02T09:00:00Z',
    tutorial: true,
    hideNadir: true,
    scoringSystem: a.unscored,
    scenes: [
      a.scene('buttons', 'Buttons', 'lobby', [a.message([0, 4], 'Select a button to go on.', 'Like this', 'hotspots')]),
      a.scene('hotspots', 'Hotspots', 'lobby', [
        a.tooltip('Look to your left and select the vests.', [0, 4]),
        a.hotspot(undefined, { ...seenFrom('lobby').covering(equipment), to: a.ending }),
      ]),
    ],
  });

/** An author's test publication, which the player opens with its test tools. */
export const draft = ({ spill }) =>
  a.scenario('6', {
    name: 'Dealing with a spill',
    description: 'A draft that its author is still trying out.',
    cover: 'aislePhoto',
    createdAt: '2024-11-18T09:00:00Z',
    testing: true,
    scoringSystem: a.scoring('ADD', 'Try again.', [
      [10, 2, 'You found it.'],
      [20, 5, 'Found and made safe.'],
    ]),
    scenes: [
      a.scene(
        'find',
        'Find the spill',
        'aisle',
        [a.hotspot('What is this?', { ...seenFrom('aisle').covering(spill), to: 'first-step', points: 10 })],
        { canvasX: 0, canvasY: 0 },
      ),
      a.scene(
        'first-step',
        'The first step',
        'aisle',
        [
          a.question([-11, 4], 'A drum is leaking oil. What comes first?', [
            ['Keep people away from it', 'safe', 10],
            ['Go and fetch a mop', 'slip'],
          ]),
        ],
        { canvasX: 300, canvasY: 0 },
      ),
      a.scene(
        'safe',
        'Made safe',
        'aisle',
        [a.message([0, 6], 'Right. Then send someone for the spill kit.', 'Finish', a.ending)],
        { canvasX: 600, canvasY: -120 },
      ),
      a.scene(
        'slip',
        'Someone slips',
        'aisle',
        [a.message([0, 6], 'While you are away, a colleague walks into it.', 'Finish', a.ending)],
        { canvasX: 600, canvasY: 120 },
      ),
    ],
  });

/** Asks for a later version of the player, which therefore refuses to download it. */
export const tooNew = () =>
  a.scenario('7', {
    name: 'Loading a lorry',
    description: 'Made for a later version of the player.',
    cover: 'dockPhoto',
    createdAt: '2024-11-04T09:00:00Z',
    minimalVersion: '99',
    scoringSystem: a.unscored,
    scenes: [a.scene('dock', 'The dock', 'dock', [a.message([0, 6], 'The lorry is at door 1.', 'Finish', a.ending)])],
  });
