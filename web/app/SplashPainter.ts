// The splash canvas's frame loop, the same on the page's main thread and in a worker: it moves and
// draws the particles every animation frame until five seconds after the splash was shown.
import {
  SPLASH_DURATION_MS,
  drawSplashFrame,
  fitBackingStore,
  refitScene,
  type Size,
  type SplashContext,
  type SplashParticle,
  type SplashScene,
} from './SplashAnimation';

export interface SplashStart {
  particles: SplashParticle[];
  /** When the splash was shown, in milliseconds since the epoch (page and worker share that clock). */
  shownAt: number;
  /** The window's inner size and the pixel ratio in use. */
  size: Size;
  ratio: number;
}

export interface SplashPainter {
  /** Fits the backing store to a new window size or pixel ratio; the drawing carries on. */
  resize(size: Size, ratio: number): void;
  setPhase(phase: number): void;
  stop(): void;
}

/** What the page sends the worker that draws the splash: the painter's start and its calls. */
export type SplashWorkerMessage =
  | ({ kind: 'start'; canvas: OffscreenCanvas } & SplashStart)
  | { kind: 'resize'; size: Size; ratio: number }
  | { kind: 'phase'; phase: number };

export function startSplashPainter(
  canvas: HTMLCanvasElement | OffscreenCanvas,
  context: SplashContext,
  { particles, shownAt, size, ratio }: SplashStart,
): SplashPainter {
  const scene: SplashScene = { particles };
  let windowSize = size;
  let phase = 0;
  const resize = (nextSize: Size, nextRatio: number) => {
    windowSize = nextSize;
    fitBackingStore(canvas, context, nextSize, nextRatio);
    refitScene(scene, nextRatio);
  };
  resize(size, ratio);

  let frame = 0;
  const draw = (now: number) => {
    const elapsed = performance.timeOrigin + now - shownAt;
    drawSplashFrame(context, scene, elapsed, phase, windowSize);
    frame = elapsed < SPLASH_DURATION_MS ? requestAnimationFrame(draw) : 0;
  };
  frame = requestAnimationFrame(draw);
  return {
    resize,
    setPhase: (next) => {
      phase = next;
    },
    stop: () => cancelAnimationFrame(frame),
  };
}
