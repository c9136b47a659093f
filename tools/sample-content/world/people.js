import * as m from './materials.js';

const skins = ['#c9946f', '#80563c', '#e0b08f'].map((colour) => ({ colour }));
const workwear = { colour: '#2c3e57' };

export function helmet(place, material) {
  place.ball(material, [0, 0.02, 0], [0.21, 0.21, 0.24]);
  place.oval(material, [0, 0, -0.025], [0.24, 0.014, 0.31]);
}

/** A worker, as plain as a shop dummy. The origin is between the feet, or below the hips of one who sits. */
export function worker(place, { vest = m.hiVis, hat = m.white, skin = 0, sitting = false } = {}) {
  const body = place.at([0, sitting ? 0.08 : 0.92, 0]);
  for (const side of [-1, 1]) {
    const mirrored = (points) => points.map(([x, y, z]) => [x * side, y, z]);
    const leg = mirrored(
      sitting
        ? [
            [0.09, 0, 0],
            [0.13, 0.02, -0.42],
            [0.13, -0.38, -0.52],
          ]
        : [
            [0.085, 0, 0],
            [0.1, -0.42, -0.02],
            [0.12, -0.84, 0],
          ],
    );
    const arm = mirrored(
      sitting
        ? [
            [0.2, 0.49, 0],
            [0.25, 0.27, -0.16],
            [0.14, 0.3, -0.44],
          ]
        : [
            [0.2, 0.49, 0],
            [0.26, 0.22, 0.02],
            [0.25, -0.02, -0.07],
          ],
    );
    body.bar(workwear, leg, 0.15);
    body.ball(m.black, [leg[2][0], leg[2][1] - 0.03, leg[2][2] - 0.05], [0.13, 0.14, 0.29]);
    body.ball(workwear, arm[0], 0.125);
    body.bar(workwear, arm, 0.095);
    body.ball(skins[skin], arm[2], [0.085, 0.13, 0.09]);
  }
  body.ball(workwear, [0, 0.02, 0], [0.35, 0.26, 0.24]);
  body.oval(vest, [0, 0.05, 0], [0.37, 0.44, 0.255]);
  body.ball(vest, [0, 0.49, 0], [0.38, 0.16, 0.255]);
  for (const y of [0.14, 0.28]) body.oval(m.reflective, [0, y, 0], [0.375, 0.045, 0.26]);
  body.cylinder(skins[skin], [0, 0.54, 0], 0.095, 0.1);
  body.ball(skins[skin], [0, 0.7, -0.01], [0.17, 0.23, 0.2]);
  helmet(body.at([0, 0.745, 0]), hat);
}
