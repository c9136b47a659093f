import { views } from '../media/views.js';
import { add, scaled, turned } from '../world/description.js';

const degrees = (radians) => Number(((radians * 180) / Math.PI).toFixed(2));

/** Half the height of a flat scene's screen, at a distance of 1. The screen is 16:9. */
const screenHalfHeight = Math.tan((35 * Math.PI) / 180);

const yawAndPitch = ([x, y, z]) => [degrees(Math.atan2(x, z)), degrees(Math.atan2(y, Math.hypot(x, z)))];

/** The yaw and pitch of a place on a flat scene, given as fractions of the picture from its top left. */
export const onScreen = ([x, y]) =>
  yawAndPitch([((2 * x - 1) * screenHalfHeight * 16) / 9, (1 - 2 * y) * screenHalfHeight, 1]);

/** Tells where things on the site appear in a panorama, so that hotspots follow when the rooms are changed. */
export function seenFrom(viewName) {
  const { position, yaw = 0 } = views[viewName];
  const offsetTo = (point) => turned(add(point, scaled(position, -1)), { yaw: -yaw });
  const direction = (point) => yawAndPitch(offsetTo(point));

  /** The members of a hotspot that covers a landmark: an ellipse, or a polygon for one with an outline. */
  function covering({ centre, size, outline }) {
    if (outline) {
      const hotspotPoints = outline.map(direction).map(([x, y]) => ({ x, y }));
      return { at: direction(outline[0]), hotspotShape: 'POLYGON', hotspotPoints };
    }
    const distance = Math.hypot(...offsetTo(centre));
    const [hotspotWidth, hotspotHeight] = size.map((metres) => degrees(2 * Math.atan(metres / 2 / distance)));
    return { at: direction(centre), hotspotShape: 'CIRCLE', hotspotWidth, hotspotHeight };
  }

  return { direction, covering };
}
