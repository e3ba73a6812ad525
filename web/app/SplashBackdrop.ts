// The splash's backdrop glow: a radial gradient around the centre whose stops fade from blue
// through violet to nothing, with the first two stops' alphas changing as the splash settles. Its
// colours are linear in those two alphas, so it is painted once per stop at full alpha, each on a
// layer of its own, and the compositor plays the two layers' opacities: the glow is neither drawn
// again nor touched by the page while it fades in.
import {
  SPLASH_DURATION_MS,
  SPLASH_PHASE_TIMES,
  SPLASH_SETTLE_SHARE,
  splashProgress,
} from './SplashAnimation';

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

/** The glow settles with the particles; phase 1 starts before it has. */
export const GLOW_SETTLE_MS = SPLASH_SETTLE_SHARE * SPLASH_DURATION_MS;
/** Between samples 50 ms apart the ease is so nearly straight that no colour level differs. */
const SAMPLE_MS = 50;

/**
 * One glow layer's opacity while the splash settles, as keyframes over `GLOW_SETTLE_MS`: the
 * stop's alpha sampled every 50 ms, with its step where phase 1 starts.
 */
export function glowKeyframes(stop: 'inner' | 'middle'): Keyframe[] {
  const step = SPLASH_PHASE_TIMES[0];
  const at = (t: number, phase: number) => ({
    offset: t / GLOW_SETTLE_MS,
    opacity: glowAlphas(splashProgress(t).h, phase)[stop],
  });
  const samples = Array.from({ length: GLOW_SETTLE_MS / SAMPLE_MS + 1 }, (_, i) => i * SAMPLE_MS);
  return [
    ...samples.filter((t) => t < step).map((t) => at(t, 0)),
    at(step, 0),
    at(step, 1),
    ...samples.filter((t) => t > step).map((t) => at(t, 1)),
  ];
}

/**
 * Fades a glow layer in from the splash's start; the layer keeps the settled opacity afterwards
 * (and has it at once where the browser cannot animate). Answers how to stop the fade.
 */
export function fadeInGlow(layer: HTMLElement, stop: 'inner' | 'middle'): () => void {
  const frames = glowKeyframes(stop);
  layer.style.opacity = String(frames.at(-1)!.opacity);
  const fade = layer.animate?.(frames, GLOW_SETTLE_MS);
  return () => fade?.cancel();
}
