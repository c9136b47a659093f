export const colours = {
  navy: '#12304f',
  orange: '#f26a21',
  green: '#0b8a4b',
  red: '#c8202a',
  blue: '#1459a8',
  yellow: '#f7c416',
  ink: '#1b2129',
  paper: '#f7f7f4',
};

export const times = (count, make) => Array.from({ length: count }, (_, index) => make(index));

export function svg(width, height, ...content) {
  const body = content.flat(Infinity).join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">${body}</svg>`;
}

export const rect = (x, y, width, height, fill, more = '') =>
  `<rect x="${x}" y="${y}" width="${width}" height="${height}" fill="${fill}" ${more}/>`;

export const fill = (colour) => rect(0, 0, '100%', '100%', colour);

export const circle = (x, y, radius, colour) => `<circle cx="${x}" cy="${y}" r="${radius}" fill="${colour}"/>`;

export const shape = (path, colour) => `<path d="${path}" fill="${colour}"/>`;

export const line = (path, colour, width, more = '') =>
  `<path d="${path}" fill="none" stroke="${colour}" stroke-width="${width}" stroke-linecap="round"
    stroke-linejoin="round" ${more}/>`;

export const group = (transform, ...content) => `<g transform="${transform}">${content.flat(Infinity).join('')}</g>`;

export function text(x, y, size, colour, words, { anchor = 'middle', weight = 700 } = {}) {
  const escaped = String(words).replaceAll('&', '&amp;').replaceAll('<', '&lt;');
  return `<text x="${x}" y="${y}" font-family="Inter, sans-serif" font-size="${size}" font-weight="${weight}"
    text-anchor="${anchor}" fill="${colour}">${escaped}</text>`;
}
