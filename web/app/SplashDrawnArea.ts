// The part of the splash canvas a frame drew on, so that the next frame clears only that part: once
// the particles have gathered on their ring, that is a small share of the window.
import type { SplashContext } from './SplashAnimation';

/** Anti-aliased edges reach a pixel beyond a shape's geometry; a device pixel at ratio 1 or more. */
const EDGE = 2;

export interface DrawnArea {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** An area that holds nothing yet. */
export const emptyArea = (): DrawnArea => ({
  left: Infinity,
  top: Infinity,
  right: -Infinity,
  bottom: -Infinity,
});

/** Grows `area` to hold a shape centred on (x, y) that reaches `reach` CSS pixels from it. */
export function includeInArea(area: DrawnArea, x: number, y: number, reach: number) {
  area.left = Math.min(area.left, x - reach - EDGE);
  area.top = Math.min(area.top, y - reach - EDGE);
  area.right = Math.max(area.right, x + reach + EDGE);
  area.bottom = Math.max(area.bottom, y + reach + EDGE);
}

/** Clears what `area` holds (the whole canvas of `width` × `height` when it is unknown). */
export function clearArea(ctx: SplashContext, area: DrawnArea | undefined, width: number, height: number) {
  if (!area) ctx.clearRect(0, 0, width, height);
  else if (area.right >= area.left) {
    const left = Math.floor(area.left);
    const top = Math.floor(area.top);
    ctx.clearRect(left, top, Math.ceil(area.right) - left, Math.ceil(area.bottom) - top);
  }
}
