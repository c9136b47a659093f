const radians = (degrees) => (degrees * Math.PI) / 180;

export const add = (a, b) => a.map((value, axis) => value + b[axis]);
export const scaled = (vector, factor) => vector.map((value) => value * factor);
const cross = ([ax, ay, az], [bx, by, bz]) => [ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx];
const withLength = (vector, length) => scaled(vector, length / Math.hypot(...vector));

/** Turns right by `yaw` after tipping the top forward by `pitch` and to the left by `roll`, all in degrees. */
export function turned([x, y, z], { yaw = 0, pitch = 0, roll = 0 }) {
  const turn = (a, b, degrees) => {
    const [sin, cos] = [Math.sin(radians(degrees)), Math.cos(radians(degrees))];
    return [a * cos - b * sin, a * sin + b * cos];
  };
  [x, y] = turn(x, y, roll);
  [y, z] = turn(y, z, pitch);
  [z, x] = turn(z, x, yaw);
  return [x, y, z];
}

/** The text that the renderer reads: one material, shape, lamp or view a line. */
export class Description {
  #lines = [];
  #materials = new Map();
  #texturePath;

  constructor(texturePath) {
    this.#texturePath = texturePath;
  }

  write(...words) {
    const spelt = (word) => (typeof word === 'number' ? Number(word.toFixed(5)) : word);
    this.#lines.push(words.flat(2).map(spelt).join(' '));
  }

  materialNumber(material) {
    if (!this.#materials.has(material)) {
      const { colour = '#ffffff', texture, repeat = 0, glow = 0, gloss = 0, mottle = 0, spacing = 0.12 } = material;
      const linear = [1, 3, 5].map((start) => (parseInt(colour.slice(start, start + 2), 16) / 255) ** 2);
      const picture = JSON.stringify(texture ? this.#texturePath(texture) : '');
      this.write('material', linear, picture, repeat, glow, gloss, mottle, spacing);
      this.#materials.set(material, this.#materials.size);
    }
    return this.#materials.get(material);
  }

  view({ lens, size, stereo, position, yaw = 0, pitch = 0, fieldOfView = 50, exposure }, output, vehicleOffsets) {
    const angles = [yaw, pitch, fieldOfView].map(radians);
    const frames = [vehicleOffsets.length, ...vehicleOffsets];
    this.write('view', lens, JSON.stringify(output), size, stereo ? 1 : 0, position, angles, exposure, frames);
  }

  toString() {
    return this.#lines.join('\n');
  }
}

/**
 * Somewhere to build, with an origin and axes of its own. A shape is given by the middle of its base and its size.
 * The front of a thing faces -z, so it is seen by someone who looks the way the place is turned.
 */
export class Place {
  #description;
  #origin;
  #turn;
  #group;

  constructor(description, group = 'fixed', origin = [0, 0, 0], turn = (vector) => vector) {
    this.#description = description;
    this.#group = group;
    this.#origin = origin;
    this.#turn = turn;
  }

  at(position, angles = {}) {
    const turn = (vector) => this.#turn(turned(vector, angles));
    return new Place(this.#description, this.#group, this.point(position), turn);
  }

  /** The same place, for the shapes that move. */
  get vehicle() {
    return new Place(this.#description, 'vehicle', this.#origin, this.#turn);
  }

  /** A point of this place, on the site. */
  point(position) {
    return add(this.#origin, this.#turn(position));
  }

  box(material, base, size, angles) {
    this.#upright('box', material, base, size, angles);
  }

  cylinder(material, base, diameter, height, { taper, ...angles } = {}) {
    this.#upright('cylinder', material, base, [diameter, height, diameter], angles, taper);
  }

  /** A cylinder with an oval base. */
  oval(material, base, size, { taper, ...angles } = {}) {
    this.#upright('cylinder', material, base, size, angles, taper);
  }

  ball(material, centre, size) {
    const [width, height, depth] = Array.isArray(size) ? size : [size, size, size];
    this.#upright('ball', material, add(centre, [0, -height / 2, 0]), [width, height, depth]);
  }

  /** A round or square bar through the points. */
  bar(material, points, thickness, kind = 'cylinder') {
    for (const [index, to] of points.slice(1).entries()) {
      const along = add(to, scaled(points[index], -1));
      const side = withLength(cross(along, along[1] === 0 && along[2] === 0 ? [0, 1, 0] : [1, 0, 0]), thickness);
      const axes = [side, along, withLength(cross(side, along), thickness)];
      this.#shape(kind, material, add(to, scaled(along, -0.5)), axes);
      if (index > 0 && kind === 'cylinder') this.ball(material, points[index], thickness);
    }
  }

  /** A picture on a plate, by its centre. */
  sign(texture, [x, y, z], [width, height], { glow } = {}) {
    this.box(
      { texture, glow, colour: '#f0f0f0', spacing: 0.3 },
      [x, y - height / 2, z - 0.012],
      [width, height, 0.004],
    );
  }

  lamp(position, power, { west, east, south, north, height }) {
    this.#description.write(
      'lamp',
      this.point(position),
      power,
      [west - 0.05, -1, south - 0.05],
      [east + 0.05, height + 0.05, north + 0.05],
    );
  }

  sun(direction, power) {
    this.#description.write('sun', direction, power);
  }

  #upright(kind, material, base, [width, height, depth], angles = {}, taper = 1) {
    const axes = [
      [width, 0, 0],
      [0, height, 0],
      [0, 0, depth],
    ].map((axis) => turned(axis, angles));
    this.#shape(kind, material, add(base, scaled(axes[1], 0.5)), axes, taper);
  }

  #shape(kind, material, centre, axes, taper = 1) {
    const number = this.#description.materialNumber(material);
    this.#description.write(this.#group, kind, number, this.point(centre), axes.map(this.#turn), taper);
  }
}
