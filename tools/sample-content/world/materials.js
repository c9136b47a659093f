/** `repeat` and `spacing` are in metres; renderer/Material.h says what each member does. */
export const hallFloor = { texture: 'floor', mottle: 0.2, gloss: 0.5, spacing: 0.09 };
export const lobbyFloor = {
  colour: '#8d8a84',
  texture: 'tiles',
  repeat: 0.6,
  mottle: 0.12,
  gloss: 0.45,
  spacing: 0.05,
};
export const asphalt = { colour: '#66676a', mottle: 0.35, spacing: 0.3 };
export const grass = { colour: '#5b7c3a', mottle: 0.6, spacing: 3 };
export const leaves = { colour: '#476b30', mottle: 1.1, spacing: 0.6 };
export const blockwork = { colour: '#d9d7cf', texture: 'blocks', repeat: 1.6, mottle: 0.06, spacing: 0.2 };
export const cladding = { colour: '#c3c9ce', texture: 'ribs', repeat: 0.33, spacing: 0.35 };
export const roofing = { colour: '#d2d4d4', texture: 'ribs', repeat: 0.4, spacing: 0.4 };
export const shutter = { colour: '#3b6ea5', texture: 'slats', repeat: 0.45, gloss: 0.3, spacing: 0.2 };
export const plaster = { colour: '#e0ddd5', spacing: 0.08 };
export const ceiling = { colour: '#ececec', texture: 'tiles', repeat: 0.6, glow: 0.15 };
export const lampGlass = { colour: '#fff8ec', glow: 9, spacing: 1 };

export const steel = { colour: '#7d858c', spacing: 0.4 };
export const chrome = { colour: '#b4b8bc', gloss: 0.7 };
export const upright = { colour: '#2459a0', texture: 'perforated', repeat: 0.09, spacing: 0.3 };
export const beam = { colour: '#e2621b', spacing: 0.3 };
export const wood = { colour: '#bd9d70', mottle: 0.35, spacing: 0.25 };
export const deck = { ...wood, texture: 'planks', repeat: 0.17 };
export const oak = { colour: '#b48a58', mottle: 0.2, gloss: 0.35, spacing: 0.08 };
export const stripes = { texture: 'stripes', repeat: 0.25 };
export const oil = { colour: '#2b2112', gloss: 1 };
export const wrapped = { texture: 'wrapped', gloss: 0.35, spacing: 0.2 };
export const cartons = ['plainCarton', 'printedCarton', 'fragileCarton', 'whiteCarton'].map((texture) => ({
  texture,
  mottle: 0.1,
  spacing: 0.18,
}));

const paint = (colour) => ({ colour, gloss: 0.45 });
export const yellow = paint('#f0b70f');
export const red = paint('#c01c20');
export const green = paint('#1f7a4a');
export const blue = paint('#1d56a5');
export const white = paint('#e8e8e6');
export const navy = { colour: '#1b3a5c', spacing: 0.1 };
export const black = { colour: '#2a2b2e' };
export const hiVis = { colour: '#d6ee1c', glow: 0.08 };
export const hiVisOrange = { colour: '#ff6a14', glow: 0.08 };
export const reflective = { colour: '#d8dadc', glow: 0.15 };
