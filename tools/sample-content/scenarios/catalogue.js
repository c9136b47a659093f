import { colours } from '../art/svg.js';
import { fireDrill } from './fire-drill.js';
import { nightShift } from './night-shift.js';
import { firstFeedback, lateDelivery } from './roleplays.js';
import { forklifts } from './forklifts.js';
import { safetyWalk } from './safety-walk.js';
import { draft, tooNew, tutorial } from './short-ones.js';
import { siteTour } from './site-tour.js';

const logo = (file) => ({ logoMobileUrl: file, logoVrUrl: file });

export const clients = [
  {
    id: '1',
    appTitle: 'Harbourline Logistics',
    appDescription: 'Training for everyone who works in our warehouses.',
    ...logo('harbourline.png'),
    primaryColor: colours.orange,
    secondaryColor: colours.navy,
    features: [],
  },
  {
    id: '2',
    appTitle: 'Emberwatch Fire Training',
    appDescription: 'Drills that you can repeat until they are second nature.',
    ...logo('emberwatch.png'),
    primaryColor: colours.red,
    secondaryColor: colours.ink,
    features: ['MPC_ARROWS'],
  },
];

export const courses = [
  {
    id: '1',
    name: 'Warehouse induction',
    description: 'Everything to know before your first shift: the rules of the floor, forklifts, and the way around.',
    createdAt: '2025-03-03T09:00:00Z',
    client: { id: '1' },
  },
];

/** By folder name, which is also their order in the course. */
export const scenarios = (landmarks) => ({
  '1-safety-walk': safetyWalk(landmarks),
  '2-forklifts': forklifts(),
  '3-fire-drill': fireDrill(landmarks),
  '4-site-tour': siteTour(landmarks),
  '5-tutorial': tutorial(landmarks),
  '6-spill-draft': draft(landmarks),
  '7-too-new': tooNew(),
  '8-night-shift': nightShift(),
  '9-late-delivery': lateDelivery(),
  '10-first-feedback': firstFeedback(),
});
