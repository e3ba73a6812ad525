// The splash's backdrop glow: a radial gradient around the centre whose stops fade from blue
// through violet to nothing, with the first two stops' alphas changing as the splash settles. Its
// colours are linear in those two alphas, so it is painted once per stop at full alpha, each on a
// layer of its own, and the frames only set the two layers' opacities: the compositor blends them
// without the glow being drawn again.

export const BACKDROP_RADIUS = 360;
const BLUE = '79,141,255';
const VIOLET = '123,92,255';

/** Paints one layer of the glow: only its centre stop (`inner` 1) or only its middle stop. */
export function paintGlowLayer(canvas: HTMLCanvasElement, ratio: number, inner: number, middle: number) {
  const size = Math.round(2 * BACKDROP_RADIUS * ratio);
  canvas.width = size;
  canvas.height = size;
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  const gradient = ctx.createRadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
  gradient.addColorStop(0, `rgba(${BLUE},${inner})`);
  gradient.addColorStop(0.5, `rgba(${VIOLET},${middle})`);
  gradient.addColorStop(1, 'rgba(0,0,0,0)');
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, size, size);
}

/** The glow's centre and middle stop alphas for ease `h` in splash phase `phase`. */
export function glowAlphas(h: number, phase: number): { inner: number; middle: number } {
  const k = phase >= 1 ? 0.1 : 0;
  return { inner: 0.1 + 0.16 * h + k, middle: 0.05 + 0.09 * h + k };
}
