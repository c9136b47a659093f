import { planSize, sitePlan } from './floor.js';
import { emberwatchMark, harbourlineMark, mandatory, pictogram, speedLimit, warning } from './pictograms.js';
import { colours, fill, rect, svg, text } from './svg.js';

const { navy, orange, green, red, ink } = colours;

const drawing = (width, height, ...content) => ({ width, height, svg: svg(width, height, content) });

/** Flat pictures that scenarios and clients use, by file name. */
export const pictures = {
  'harbourline.png': drawing(512, 512, harbourlineMark(256, 256, 512)),
  'emberwatch.png': drawing(512, 512, emberwatchMark(256, 256, 512)),
  'warning.png': drawing(256, 256, warning('alert', 128, 128, 256)),
  'plan.jpg': { ...planSize, svg: sitePlan() },
};

const tile = (colour, name) => (x, y, size) => [
  rect(x - size / 2, y - size / 2, size, size, colour, 'rx="16"'),
  pictogram(name, x, y, size * 0.75),
];
const sign = (draw, name) => (x, y, size) => draw(name, x, y, size);

const handbookPages = [
  {
    title: 'Before you go in',
    rules: [
      [sign(mandatory, 'helmet'), 'Wear a helmet', 'Goods are stored up to six metres above you.'],
      [sign(mandatory, 'vest'), 'Wear a hi-vis vest', 'A driver can only avoid what they can see.'],
      [sign(mandatory, 'boot'), 'Wear safety boots', 'A loaded pallet weighs up to a tonne.'],
    ],
  },
  {
    title: 'On the floor',
    rules: [
      [sign(mandatory, 'walker'), 'Keep to the green walkway', 'Cross the lane at the zebra, and nowhere else.'],
      [sign(warning, 'forklift'), 'Stop, look, make eye contact', 'Wait until the driver has seen you and stopped.'],
      [(x, y, size) => speedLimit(x, y, size, 10), 'Drive at 10 km/h at most', 'Sound the horn at every corner.'],
    ],
  },
  {
    title: 'In an emergency',
    rules: [
      [tile(red, 'flame'), 'Raise the alarm first', 'The call point is beside the extinguishers.'],
      [tile(green, 'runner'), 'Take the nearest exit', 'Leave your things. Close doors behind you.'],
      [tile(green, 'gather'), 'Go to the assembly point', 'Report to the warden and stay there.'],
    ],
  },
];

/** The pages of the site handbook, on A4. */
export const handbook = handbookPages.map(({ title, rules }, page) =>
  drawing(1050, 1485, fill('#fff'), rect(0, 0, 1050, 330, navy), harbourlineMark(930, 110, 110), [
    text(90, 125, 34, orange, 'SITE SAFETY HANDBOOK', { anchor: 'start' }),
    text(90, 250, 84, '#fff', title, { anchor: 'start' }),
    rules.map(([draw, rule, reason], index) => [
      draw(185, 530 + index * 300, 190),
      text(330, 515 + index * 300, 44, ink, rule, { anchor: 'start' }),
      text(330, 572 + index * 300, 29, '#56606b', reason, { anchor: 'start', weight: 400 }),
    ]),
    rect(90, 1360, 870, 2, '#d5dade'),
    text(525, 1415, 26, '#56606b', `Page ${page + 1} of ${handbookPages.length}`, { weight: 400 }),
  ]),
);
