import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createParticles } from './SplashAnimation';
import { fakeSplashContext, stubOffscreenCanvas } from './fakeSplashContext';
import { startSplashDrawing } from './SplashDrawing';
import type { SplashWorkerMessage } from './SplashPainter';

// The worker's script runs in this test's global scope; the stand-in worker hands it the page's
// messages as a worker would, after structured cloning.
const worker = vi.hoisted(() => ({ terminate: vi.fn() }));
vi.mock('./splashWorker?worker&inline', () => ({
  default: class {
    postMessage(message: SplashWorkerMessage) {
      (self.onmessage as (event: { data: SplashWorkerMessage }) => void)({ data: message });
    }
    terminate = worker.terminate;
  },
}));

const start = (ratio: number) => ({
  particles: createParticles({ width: 800, height: 600 }),
  shownAt: performance.timeOrigin + performance.now(),
  size: { width: 800, height: 600 },
  ratio,
});

beforeEach(async () => {
  vi.useFakeTimers();
  stubOffscreenCanvas();
  vi.resetModules();
  await import('./splashWorker');
});
afterEach(() => {
  vi.useRealTimers();
  self.onmessage = null;
});

/** A page canvas that draws on `context`, itself or, handed over, as an offscreen canvas. */
function pageCanvas(handedOver: boolean) {
  const context = fakeSplashContext();
  const canvas = document.createElement('canvas');
  const drawnOn = handedOver ? { width: 0, height: 0, getContext: () => context } : canvas;
  if (handedOver) {
    vi.stubGlobal('Worker', class {});
    canvas.transferControlToOffscreen = () => drawnOn as unknown as OffscreenCanvas;
  } else vi.spyOn(canvas, 'getContext').mockReturnValue(context as never);
  return { canvas, context, drawnOn };
}

describe('splash drawing', () => {
  it.each([
    ['in a worker, on the canvas handed to it', true],
    ['on the page, where no canvas can be handed over', false],
  ])(
    'draws %s: fitted to the window, refitted on resize, in its phase, until stopped',
    (_name, handedOver) => {
      const { canvas, context, drawnOn } = pageCanvas(handedOver);
      const drawing = startSplashDrawing(canvas, start(2))!;
      expect([drawnOn.width, drawnOn.height]).toEqual([1600, 1200]);
      expect(context.setTransform).toHaveBeenLastCalledWith(2, 0, 0, 2, 0, 0);
      vi.advanceTimersByTime(100);
      expect(context.clearRect).toHaveBeenCalled();
      expect(context.moveTo).not.toHaveBeenCalled(); // the node ring, drawn from phase 1 on
      drawing.setPhase(1);
      vi.advanceTimersByTime(100);
      expect(context.moveTo).toHaveBeenCalled();

      drawing.resize({ width: 1000, height: 700 }, 1);
      expect([drawnOn.width, drawnOn.height]).toEqual([1000, 700]);
      expect(context.setTransform).toHaveBeenLastCalledWith(1, 0, 0, 1, 0, 0);

      drawing.stop();
      if (handedOver) expect(worker.terminate).toHaveBeenCalled();
      else {
        const frames = context.clearRect.mock.calls.length;
        vi.advanceTimersByTime(100);
        expect(context.clearRect).toHaveBeenCalledTimes(frames);
      }
    },
  );
});
