// Runs inside a worker: draws the splash on the canvas the page handed over, so that the particles'
// frames cost the page's main thread nothing.
import { startSplashPainter, type SplashPainter, type SplashWorkerMessage } from './SplashPainter';

const scope = self as unknown as { onmessage: ((message: MessageEvent<SplashWorkerMessage>) => void) | null };
let painter: SplashPainter | undefined;

scope.onmessage = ({ data }) => {
  if (data.kind === 'start') {
    const context = data.canvas.getContext('2d');
    if (context) painter = startSplashPainter(data.canvas, context, data);
  } else if (data.kind === 'resize') painter?.resize(data.size, data.ratio);
  else painter?.setPhase(data.phase);
};
