// Where the splash's particles are drawn: in a worker when the browser can hand a canvas over to
// one, else on the page's main thread, with the same frames either way.
import SplashWorker from './splashWorker?worker&inline';
import {
  startSplashPainter,
  type SplashPainter,
  type SplashStart,
  type SplashWorkerMessage,
} from './SplashPainter';

function startInWorker(canvas: HTMLCanvasElement, start: SplashStart): SplashPainter | null {
  if (typeof Worker === 'undefined' || typeof canvas.transferControlToOffscreen !== 'function') {
    return null;
  }
  let worker: Worker;
  try {
    worker = new SplashWorker();
  } catch {
    return null;
  }
  const post = (message: SplashWorkerMessage, transfer: Transferable[] = []) =>
    worker.postMessage(message, transfer);
  const offscreen = canvas.transferControlToOffscreen();
  post({ kind: 'start', canvas: offscreen, ...start }, [offscreen]);
  return {
    resize: (size, ratio) => post({ kind: 'resize', size, ratio }),
    setPhase: (phase) => post({ kind: 'phase', phase }),
    stop: () => worker.terminate(),
  };
}

/** Starts the splash's frames on `canvas`, a canvas of its own (it may be handed to a worker). */
export function startSplashDrawing(canvas: HTMLCanvasElement, start: SplashStart): SplashPainter | null {
  const inWorker = startInWorker(canvas, start);
  if (inWorker) return inWorker;
  const context = canvas.getContext('2d');
  return context && startSplashPainter(canvas, context, start);
}
