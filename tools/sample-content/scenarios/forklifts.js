import { onScreen } from './angles.js';
import { clip, photo } from './attachments.js';
import * as a from './authoring.js';

const mistake = 10;
const questions = ['distance', 'raised-load'];

function scenes() {
  const besideForklift = onScreen([0.5, 0.35]);
  return [
    a.scene('footage', 'Camera footage', clip('camera'), [a.element('TRANSITION', undefined, { to: 'review' })]),
    a.scene('review', 'What went wrong?', photo('crossingPhoto'), [
      a.question(onScreen([0.42, 0.32]), 'What should the driver have done at the crossing?', [
        ['Slow down and sound the horn', 'lane'],
        ['Nothing: the lane is for forklifts', 'blind-corner', mistake],
        ['Lift the load to see under it', 'blind-corner', mistake],
      ]),
    ]),
    a.scene('blind-corner', 'A blind corner', photo('crossingPhoto'), [
      a.message(
        onScreen([0.5, 0.35]),
        'At a blind corner, slow down, keep the load low and sound the horn.',
        'Go on',
        'lane',
      ),
    ]),
    a.scene('lane', 'Beside the lane', 'laneSide', [a.element('TRANSITION', undefined, { to: questions })]),
    a.scene('distance', 'Keeping your distance', photo('forkliftPhoto'), [
      a.question(besideForklift, 'How far do you stay from a working forklift?', [
        ["An arm's length", a.ending, mistake],
        ['At least three metres', a.ending],
      ]),
    ]),
    a.scene('raised-load', 'Under a load', photo('forkliftPhoto'), [
      a.question(besideForklift, 'When may you walk under a raised load?', [
        ['Never', a.ending],
        ['When wearing a helmet', a.ending, mistake],
      ]),
    ]),
  ];
}

export const forklifts = () =>
  a.scenario('2', {
    name: 'Forklifts and people',
    description:
      'Review the footage of a risky crossing, then stand beside the lane yourself. Every mistake costs a star.',
    cover: 'forkliftPhoto',
    createdAt: '2025-02-17T09:00:00Z',
    courseIds: ['1'],
    scoringSystem: a.scoring('SUBTRACT', 'Too many risks. Try again.', [
      [0, 5, 'No mistakes. Drivers will be glad to work with you.'],
      [mistake, 4, 'One mistake. On the floor, one can be enough.'],
      [2 * mistake, 3, 'Two mistakes. Go through it once more.'],
    ]),
    scenes: scenes(),
  });
