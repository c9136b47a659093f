import { circle, colours, group, line, rect, shape, text } from './svg.js';

/** Each is drawn in one colour on a square of 100. */
const drawings = {
  walker: (c) => [
    circle(53, 14, 9, c),
    line('M51 32 L47 58', c, 14),
    line('M47 58 L60 73 L64 92 M47 58 L42 76 L31 91 M51 31 L62 47 L73 52 M50 31 L36 42 L32 56', c, 8),
  ],
  runner: (c) => [
    circle(62, 15, 9, c),
    line('M55 33 L44 56', c, 14),
    line('M44 56 L62 68 L58 90 M44 56 L35 75 L15 77 M56 32 L68 47 L84 45 M54 30 L36 31 L26 44', c, 8),
  ],
  forklift: (c) => [
    shape('M8 52 H30 L36 60 H60 V76 H8Z', c),
    line('M24 52 V24 H46 L58 60 M67 18 V78 H94', c, 5),
    circle(22, 78, 9, c),
    circle(52, 78, 9, c),
    rect(73, 52, 20, 20, c),
  ],
  helmet: (c) => [shape('M18 62 A32 34 0 0 1 82 62Z', c), line('M12 70 H88 M50 27 V40', c, 9)],
  vest: (c) => [shape('M28 14 H39 L48 44 V86 H22 V48 Q31 40 28 14Z M72 14 H61 L52 44 V86 H78 V48 Q69 40 72 14Z', c)],
  boot: (c) => [shape('M24 18 H54 V46 Q60 54 78 58 Q88 61 88 72 H24Z', c), line('M26 79 H86', c, 6)],
  flame: (c) => [
    shape(
      'M50 6 Q56 28 72 44 Q86 62 74 80 Q68 89 58 92 Q68 74 50 56 Q32 74 42 92 Q20 84 21 62 Q22 48 34 36 Q35 46 41 48 Q38 24 50 6Z',
      c,
    ),
  ],
  cross: (c) => [rect(38, 14, 24, 72, c), rect(14, 38, 72, 24, c)],
  arrow: (c) => [line('M14 50 H84 M56 22 L84 50 L56 78', c, 13)],
  alert: (c) => [line('M50 14 V60', c, 15), circle(50, 85, 9, c)],
  gather: (c) => [
    ...[0, 90, 180, 270].map((angle) => group(`rotate(${angle} 50 50)`, line('M6 6 L24 24 M24 9 V24 H9', c, 6))),
    ...[36, 50, 64].flatMap((x) => [circle(x, 38, 5, c), line(`M${x} 50 V65`, c, 10)]),
  ],
};

export const pictogram = (name, x, y, size, colour = '#fff') =>
  group(`translate(${x - size / 2} ${y - size / 2}) scale(${size / 100})`, drawings[name](colour));

export const mandatory = (name, x, y, size) => [
  circle(x, y, size / 2, colours.blue),
  pictogram(name, x, y, size * 0.7),
];

export function warning(name, x, y, size) {
  const outline = 'M50 8 L94 86 H6Z';
  const triangle = [shape(outline, colours.yellow), line(outline, colours.ink, 6)];
  return group(`translate(${x - size / 2} ${y - size / 2}) scale(${size / 100})`, [
    triangle,
    pictogram(name, 50, 60, 40, colours.ink),
  ]);
}

export const speedLimit = (x, y, size, limit) => [
  circle(x, y, size / 2, colours.red),
  circle(x, y, size * 0.39, '#fff'),
  text(x, y + size * 0.16, size * 0.45, colours.ink, limit),
];

export const harbourlineMark = (x, y, size) =>
  group(`translate(${x - size / 2} ${y - size / 2}) scale(${size / 100})`, [
    circle(50, 50, 50, colours.orange),
    [
      [27, 42],
      [52, 42],
      [39.5, 21],
    ].map(([left, top]) => rect(left, top, 21, 18, '#fff', 'rx="2"')),
    line('M22 72 q7 -7 14 0 t14 0 t14 0 t14 0', '#fff', 6),
  ]);

export const emberwatchMark = (x, y, size) => [
  circle(x, y, size / 2, colours.red),
  pictogram('flame', x, y, size * 0.66),
];
