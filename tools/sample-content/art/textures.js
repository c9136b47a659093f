import { floorPaint, sitePlan } from './floor.js';
import { harbourlineMark, mandatory, pictogram, speedLimit, warning } from './pictograms.js';
import { circle, colours, fill, group, line, rect, shape, svg, text, times } from './svg.js';

const { navy, orange, green, red, blue, yellow, ink, paper } = colours;

const barcode = (x, y, height) => times(16, (i) => rect(x + i * 4.4, y, 1 + ((i * 7) % 3), height, ink));

const carton = (board, ...print) =>
  svg(256, 256, fill(board), rect(108, 0, 40, 70, '#000', 'opacity=".1"'), print, [
    rect(0, 0, 256, 256, 'none', 'stroke="#000" stroke-opacity=".16" stroke-width="6"'),
  ]);

const label = (x, y) => [rect(x, y, 86, 62, paper), barcode(x + 8, y + 26, 28), rect(x + 8, y + 9, 50, 7, '#555')];

const plate = (colour, lettering, words) => svg(256, 256, fill(colour), text(128, 190, 170, lettering, words));

const safetySign = (colour, picture, ...lines) =>
  svg(400, 520, fill(paper), rect(14, 14, 372, 492, colour, 'rx="14"'), pictogram(picture, 200, 190, 280), [
    lines.map((words, index) => text(200, 415 + index * 58, 50, '#fff', words)),
  ]);

const extinguisherSign = (band, name, use) =>
  svg(400, 300, fill(paper), rect(0, 0, 400, 130, band), [
    text(200, 92, 72, band === '#eadfae' ? ink : '#fff', name),
    use.map((words, index) => text(200, 195 + index * 55, 42, ink, words, { weight: 500 })),
  ]);

const wordmark = (width, height, background) =>
  svg(width, height, fill(background), harbourlineMark(170, height / 2, 200), [
    text(310, height / 2 + 20, 130, '#fff', 'Harbourline', { anchor: 'start' }),
    text(316, height / 2 + 92, 52, orange, 'L O G I S T I C S', { anchor: 'start', weight: 600 }),
  ]);

/** The pictures on the surfaces of the rooms, by the name that materials use. */
export const textures = {
  floor: floorPaint(),
  plan: sitePlan(),
  blocks: svg(512, 512, fill('#fff'), [
    times(8, (row) => [
      rect(0, row * 64, 512, 3, '#d6d6d6'),
      times(4, (column) => rect(column * 128 + (row % 2) * 64, row * 64, 3, 64, '#d6d6d6')),
    ]),
  ]),
  ribs: svg(128, 128, fill('#fff'), rect(0, 0, 10, 128, '#c4c4c4'), rect(10, 0, 34, 128, '#ececec')),
  slats: svg(128, 128, fill('#fff'), rect(0, 0, 128, 8, '#909090'), rect(0, 8, 128, 16, '#e4e4e4')),
  tiles: svg(256, 256, fill('#fff'), rect(0, 0, 256, 3, '#b8b8b8'), rect(0, 0, 3, 256, '#b8b8b8')),
  stripes: svg(128, 128, fill(yellow), shape('M0 0 H64 L0 64Z M128 0 V64 L64 128 H0Z', ink)),
  perforated: svg(64, 64, fill('#fff'), rect(14, 14, 9, 26, '#444'), rect(41, 14, 9, 26, '#444')),
  planks: svg(128, 128, fill('#fff'), rect(0, 0, 26, 128, '#5a5048')),
  plainCarton: carton('#b98f5e', label(24, 160)),
  printedCarton: carton('#c49c6b', harbourlineMark(128, 130, 70), text(128, 200, 28, '#4a3420', 'Harbourline')),
  fragileCarton: carton('#a98152', text(128, 150, 40, red, 'FRAGILE'), [
    line('M100 220 V180 M88 192 L100 180 L112 192 M156 220 V180 M144 192 L156 180 L168 192', '#3a2a1a', 6),
  ]),
  whiteCarton: carton('#dedbd2', rect(0, 96, 256, 36, blue), label(146, 168)),
  wrapped: svg(256, 256, fill('#cfd3d6'), [
    times(14, (i) => line(`M0 ${i * 20} L256 ${i * 20 + ((i * 37) % 30) - 15}`, '#fff', 3 + (i % 4), 'opacity=".3"')),
    rect(127, 0, 2, 256, '#9a968e'),
    times(2, (i) => rect(0, 85 + i * 85, 256, 2, '#9a968e')),
    group('translate(150 40) scale(.6)', label(0, 0)),
  ]),
  locker: svg(160, 720, fill('#fff'), rect(0, 0, 160, 720, 'none', 'stroke="#666" stroke-width="7"'), [
    times(5, (i) => [rect(40, 50 + i * 16, 80, 6, '#555'), rect(40, 600 + i * 16, 80, 6, '#555')]),
    rect(120, 320, 14, 70, '#333', 'rx="5"'),
  ]),
  screen: svg(640, 360, fill(navy), rect(0, 0, 640, 64, orange), text(320, 45, 34, '#fff', 'TODAY ON SITE'), [
    text(320, 220, 140, '#fff', '214'),
    text(320, 290, 36, '#b9c9da', 'days without an accident', { weight: 500 }),
  ]),
  wordmark: wordmark(1100, 300, navy),
  trailerSide: wordmark(1120, 340, navy),
  exit: svg(520, 200, fill(green), pictogram('runner', 110, 100, 160), text(350, 140, 116, '#fff', 'EXIT')),
  firePoint: safetySign(red, 'flame', 'Fire', 'point'),
  firstAid: safetySign(green, 'cross', 'First', 'aid'),
  assembly: safetySign(green, 'gather', 'Assembly', 'point'),
  water: extinguisherSign(red, 'WATER', ['Wood, paper,', 'cardboard']),
  foam: extinguisherSign('#eadfae', 'FOAM', ['Burning', 'liquids']),
  carbonDioxide: extinguisherSign(ink, 'CO₂', ['Electrical', 'equipment']),
  callPoint: svg(200, 200, fill(red), text(100, 46, 38, '#fff', 'FIRE'), rect(28, 66, 144, 104, paper), [
    circle(100, 118, 18, ink),
  ]),
  protection: svg(900, 620, fill(paper), rect(0, 0, 900, 150, blue), [
    text(450, 100, 64, '#fff', 'Beyond this door, wear'),
    [
      ['helmet', 'Helmet'],
      ['vest', 'Hi-vis vest'],
      ['boot', 'Safety boots'],
    ].map(([name, words], index) => [
      mandatory(name, 165 + index * 285, 335, 230),
      text(165 + index * 285, 535, 42, ink, words),
    ]),
  ]),
  forkliftWarning: svg(400, 540, fill(paper), warning('forklift', 200, 185, 350), rect(20, 370, 360, 150, yellow), [
    text(200, 435, 56, ink, 'Forklifts'),
    text(200, 495, 56, ink, 'crossing'),
  ]),
  speed: svg(400, 400, fill(paper), speedLimit(200, 200, 360, 10)),
  walkway: svg(400, 540, fill(paper), mandatory('walker', 200, 190, 320), rect(20, 370, 360, 150, blue), [
    text(200, 435, 50, '#fff', 'Keep to the'),
    text(200, 495, 50, '#fff', 'walkway'),
  ]),
  keepClear: svg(
    400,
    260,
    fill(blue),
    text(200, 110, 70, '#fff', 'Fire exit'),
    text(200, 200, 62, '#fff', 'Keep clear'),
  ),
  warehouseDoor: svg(900, 130, fill(navy), text(450, 92, 74, '#fff', 'WAREHOUSE')),
  ...Object.fromEntries([...'ABCDE'].map((letter) => [`aisle${letter}`, plate(yellow, ink, letter)])),
  ...Object.fromEntries([1, 2, 3].map((number) => [`door${number}`, plate(navy, '#fff', number)])),
};
