import { seenFrom } from './angles.js';
import { clip, drawing, handbookDocument, photo, sound } from './attachments.js';
import * as a from './authoring.js';

function lobby({ equipment, lobbyDoor }) {
  const { covering, direction } = seenFrom('lobby');
  return [
    a.scene('lobby', 'Getting ready', 'lobby', [
      a.tooltip('You are about to walk the floor. Look around: what do you need first?', [0, 12]),
      a.hotspot('Take a helmet, vest and boots', { ...covering(equipment), to: 'equipped', points: 20 }),
      a.direction('Walk straight in', direction([0, 0.7, 0]), 'unequipped'),
      a.soundButton([26, -17], 'A word of welcome', 'welcome'),
    ]),
    a.scene('equipped', 'Ready', 'lobby', [
      a.tooltip('Good. Helmet, vest and boots stay on for as long as you are inside.', [0, 12]),
      a.direction('Into the warehouse', direction(lobbyDoor.centre), 'crossing'),
    ]),
    a.scene('unequipped', 'Not so fast', 'lobby', [
      a.message([0, 4], 'Not yet: nobody goes in without a helmet, a vest and boots.', 'Put them on', 'crossing'),
    ]),
  ];
}

function crossing() {
  const answers = [
    ['Hurry across before it gets here', 'near-miss'],
    ['Stop and make eye contact', 'spill', 20],
    ['Walk on: it must give way', 'near-miss'],
  ];
  const reason = 'A loaded forklift needs several metres to stop, and its driver may not see you at all.';
  return [
    a.scene(
      'crossing',
      'The crossing',
      'crossing',
      [a.question([-9, 4], 'You hear a forklift as you reach the crossing. What do you do?', answers, { fadeIn: 5.5 })],
      a.looping,
    ),
    a.scene(
      'near-miss',
      'A near miss',
      'crossing',
      [a.message([0, 12], reason, 'Wait, then cross', 'spill')],
      a.looping,
    ),
  ];
}

function aisle({ spill, looseCarton, blockedExit }) {
  const { covering } = seenFrom('aisle');
  const search = (id, task, target, to, members) =>
    a.scene(
      id,
      `Find the ${id}`,
      'aisle',
      [
        a.tooltip(task, [-2, 17]),
        a.group('SEARCH', target.at, [a.hotspot(undefined, { ...target, to, points: 20 })]),
        a.backgroundSound('hall', 60),
      ],
      members,
    );
  const hidden = { hotspotHidden: true, hotspotRevealAfter: 8 };
  return [
    search(
      'spill',
      'There are three hazards in this aisle. First, what could make you slip?',
      covering(spill),
      'carton',
    ),
    search(
      'carton',
      'Yes: cordon it off and report it. Now, what could fall?',
      { ...covering(looseCarton), ...hidden },
      'exit',
      {
        hotspotHintEnabled: true,
        hotspotHintAfter: 5,
      },
    ),
    search('exit', 'Well spotted. And what would trap you in a fire?', covering(blockedExit), 'dock'),
  ];
}

function dock() {
  return a.scene('dock', 'The loading dock', 'dock', [
    a.mediaPanel([-24, 6], 'Working at the dock', 'f05a', [
      a.slide(
        'Three rules for the dock',
        'Stay out of the hatched areas while a door is moving.\n\nNever stand between a lorry and the wall.\n\n' +
          'Loading starts only when the driver has handed in the keys.',
      ),
      a.slide('Give a forklift room', photo('forkliftPhoto')),
      a.slide('The crossing, seen from above', clip('camera')),
      a.slide('From the dock supervisor', sound('dockBriefing')),
      a.slide('Where everything is', drawing('plan.jpg')),
    ]),
    a.message([18, 8], 'This is the end of the walk. Read up on the dock before you go.', 'Finish', a.ending),
  ]);
}

export const safetyWalk = (landmarks) =>
  a.scenario('1', {
    name: 'Warehouse safety walk',
    description:
      'Walk the floor as you will on your first day. Dress for the job, cross the forklift lane and find the three ' +
      'hazards in aisle C.',
    cover: 'crossingPhoto',
    createdAt: '2025-03-10T09:00:00Z',
    courseIds: ['1'],
    pdf: handbookDocument,
    scoringSystem: a.scoring('ADD', 'Read the handbook and try again.', [
      [60, 1, 'You found the hazards, but took risks of your own.'],
      [80, 3, 'Nearly there: one choice put you at risk.'],
      [100, 5, 'A faultless walk. You are ready for the floor.'],
    ]),
    scenes: [...lobby(landmarks), ...crossing(), ...aisle(landmarks), dock()],
  });
