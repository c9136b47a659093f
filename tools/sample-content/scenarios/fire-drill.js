import { onPlan } from '../art/floor.js';
import { assemblyPoint } from '../world/layout.js';
import { onScreen, seenFrom } from './angles.js';
import { drawing } from './attachments.js';
import * as a from './authoring.js';

function firePoint(landmarks) {
  const { covering } = seenFrom('firePoint');
  const extinguisher = (name, to, points) => a.hotspot(name, { ...covering(landmarks[name]), to, points });
  const aboveBoard = [0, 12];
  return [
    a.scene('briefing', 'Smoke', 'firePoint', [
      a.message(aboveBoard, 'Smoke is coming from the computer on the packing bench. Be quick.', 'Start', 'alarm'),
    ]),
    a.scene('alarm', 'Raise the alarm', 'firePoint', [
      a.group('SEARCH', aboveBoard, [
        a.element('QUESTION', 'Raise the alarm!'),
        a.timer(15, 'too-slow', { showLabel: true }),
      ]),
      a.hotspot(undefined, { ...covering(landmarks.callPoint), to: 'extinguisher', points: 25 }),
    ]),
    a.scene('too-slow', 'Too slow', 'firePoint', [
      a.message(aboveBoard, 'A colleague has pressed the red call point for you.', 'Go on', 'extinguisher'),
    ]),
    a.scene(
      'extinguisher',
      'Choose an extinguisher',
      'firePoint',
      [
        a.tooltip('The computer is still plugged in. Which extinguisher do you take?', aboveBoard),
        extinguisher('water', 'live-current', 0),
        extinguisher('foam', 'live-current', 0),
        extinguisher('carbonDioxide', 'route', 25),
        a.backgroundSound('alarm', 25),
      ],
      { hideHotspots: true },
    ),
    a.scene('live-current', 'Live current', 'firePoint', [
      a.message(aboveBoard, 'Water and foam conduct electricity. Take the one with the black band.', 'Go on', 'route'),
    ]),
  ];
}

function evacuation({ warden, yardDoor }) {
  const { covering, direction } = seenFrom('yard');
  const place = (x, z, to, points) =>
    a.hotspot(undefined, { at: onScreen(onPlan(x, z)), hotspotSize: 'LARGE', to, points });
  return [
    a.scene('route', 'Where to?', drawing('plan.jpg'), [
      a.tooltip('The fire is out, but the alarm goes on. Where do you go?', onScreen([0.68, 0.87])),
      place(assemblyPoint.x, assemblyPoint.z, 'yard', 25),
      place(0, -5.2, 'wrong-way', 0),
    ]),
    a.scene('wrong-way', 'Not the lobby', drawing('plan.jpg'), [
      a.message(onScreen([0.5, 0.45]), 'Leave your things in the locker. Everyone goes outside.', 'Go outside', 'yard'),
    ]),
    a.scene('yard', 'The assembly point', 'yard', [
      a.tooltip('You are out. Who needs to know?', [-4, 19]),
      a.hotspot(undefined, { ...covering(warden), to: a.ending, points: 25 }),
      a.direction('Go back in for your phone', direction(yardDoor.centre), a.ending),
    ]),
  ];
}

export const fireDrill = (landmarks) =>
  a.scenario('3', {
    name: 'Fire drill',
    description:
      'Smoke at the packing bench. Raise the alarm against the clock, pick the right extinguisher and get out.',
    cover: 'firePointPhoto',
    createdAt: '2025-01-27T09:00:00Z',
    clientId: '2',
    scoringSystem: a.scoring('ADD', 'In a real fire this would have gone badly. Try again.', [
      [50, 1, 'You got out, with luck on your side.'],
      [75, 3, 'A good drill, with one slip.'],
      [100, 5, 'Calm, quick and correct.'],
    ]),
    scenes: [...firePoint(landmarks), ...evacuation(landmarks)],
  });
