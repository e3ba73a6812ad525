// The splash's backdrop glow without a gradient fill per frame. The glow is a radial gradient
// whose stops fade from blue through violet to nothing, with the first two stops' alphas changing
// as the splash settles. Its colours are linear in those two alphas, so it is painted once per
// stop at full alpha, and each frame adds the two images at the stops' alphas.

export const BACKDROP_RADIUS = 360;
const BLUE = '79,141,255';
const VIOLET = '123,92,255';

export interface Backdrop {
  ratio: number;
  /** The gradient with only its centre stop, then with only its middle stop, at full alpha. */
  layers: [ImageBitmap, ImageBitmap];
}

function paintLayer(size: number, inner: number, middle: number): ImageBitmap {
  const canvas = new OffscreenCanvas(size, size);
  const ctx = canvas.getContext('2d')!;
  const gradient = ctx.createRadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
  gradient.addColorStop(0, `rgba(${BLUE},${inner})`);
  gradient.addColorStop(0.5, `rgba(${VIOLET},${middle})`);
  gradient.addColorStop(1, 'rgba(0,0,0,0)');
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, size, size);
  return canvas.transferToImageBitmap();
}

export function createBackdrop(ratio: number): Backdrop {
  const size = Math.round(2 * BACKDROP_RADIUS * ratio);
  return { ratio, layers: [paintLayer(size, 1, 0), paintLayer(size, 0, 1)] };
}

/** Draws the glow around (cx, cy) with its centre stop at alpha `inner` and its middle at `middle`. */
export function drawBackdrop(
  ctx: CanvasRenderingContext2D,
  { layers }: Backdrop,
  cx: number,
  cy: number,
  inner: number,
  middle: number,
) {
  const [x, y, side] = [cx - BACKDROP_RADIUS, cy - BACKDROP_RADIUS, 2 * BACKDROP_RADIUS];
  ctx.globalAlpha = inner;
  ctx.drawImage(layers[0], x, y, side, side);
  ctx.globalCompositeOperation = 'lighter';
  ctx.globalAlpha = middle;
  ctx.drawImage(layers[1], x, y, side, side);
  ctx.globalCompositeOperation = 'source-over';
  ctx.globalAlpha = 1;
}
