import { seenFrom } from './angles.js';
import { drawing, photo } from './attachments.js';
import * as a from './authoring.js';

function scenes({ firstAid, lobbyDoor, blockedExit, packingBench, assemblySign, yardDoor }) {
  const [lobby, aisle, dock, yard] = ['lobby', 'aisle', 'dock', 'yard'].map(seenFrom);
  const warningSign = {
    hotspotShape: 'IMAGE',
    flatAttachment: drawing('warning.png'),
    hotspotWidth: 9,
    hotspotHeight: 9,
  };
  const planButton = a.element('MEDIAPANELBUTTON', undefined, { labelIconCode: 'f279' });
  return [
    a.scene('lobby', 'The lobby', 'lobby', [
      a.direction('To aisle C', lobby.direction(lobbyDoor.centre), 'aisle'),
      a.tooltip('First-aid kit', lobby.direction(firstAid.centre)),
      a.group('MEDIAPANEL', [-20, 14], [planButton, a.slide('Site plan', drawing('plan.jpg'))]),
      a.soundButton([24, -17], 'A word of welcome', 'welcome'),
    ]),
    a.scene('aisle', 'Aisle C', 'aisle', [
      a.hotspot(undefined, { at: aisle.direction(blockedExit.centre), ...warningSign, to: 'report' }),
      a.direction('To the loading dock', [24, -16], 'dock'),
      a.direction('Back to the lobby', [180, -8], 'lobby'),
      a.backgroundSound('hall', 60),
    ]),
    a.scene('report', 'Seen something?', 'aisle', [
      a.message([0, 8], 'A fire exit must never be blocked. Tell your team leader at once.', 'Back', 'aisle', {
        showInLookDirection: true,
      }),
    ]),
    a.scene(
      'dock',
      'The loading dock',
      'dock',
      [
        a.direction('Out to the yard', dock.direction(yardDoor.centre), 'yard'),
        a.tooltip('Orders are packed here', dock.direction(packingBench.centre)),
        a.tooltip('The fire point is behind you', [2, 4], { flatAttachment: photo('firePointPhoto') }),
        a.backgroundSound('hall', 60),
      ],
      a.facing(dock.direction(yardDoor.centre)[0] / 2),
    ),
    a.scene('yard', 'The yard', 'yard', [
      a.hotspot('When the alarm sounds, come here', yard.covering(assemblySign)),
      a.message([22, 2], 'That was the whole site.', 'End the tour', a.ending),
      a.direction('Back inside', yard.direction(yardDoor.centre), 'dock'),
    ]),
  ];
}

export const siteTour = (landmarks) =>
  a.scenario('4', {
    name: 'Find your way around',
    description: 'A free tour of the lobby, the racking, the loading dock and the yard. Nothing is scored.',
    cover: 'yardPhoto',
    createdAt: '2025-01-06T09:00:00Z',
    courseIds: ['1'],
    scoringSystem: a.unscored,
    scenes: scenes(landmarks),
  });
