// What both splash benchmarks share: the in-page probe that notes when each splash frame is drawn,
// and the figures made from those times.

/**
 * Runs in the page before the splash is shown. Every splash frame starts by clearing its canvas, so
 * the probe notes the time of each clear in `window.__splashFrames`, in the page's clock: clears
 * on the page's own canvases, and clears in the workers the page starts afterwards (the splash
 * draws in one where the browser can hand it its canvas), which each worker reports over a
 * broadcast channel as it makes them. A worker's frame is presented as its animation frame ends.
 */
export function installSplashProbe() {
  const times = [];
  window.__splashFrames = times;
  const clear = CanvasRenderingContext2D.prototype.clearRect;
  CanvasRenderingContext2D.prototype.clearRect = function (...args) {
    times.push(performance.now());
    return clear.apply(this, args);
  };

  const CHANNEL = 'splash-probe';
  new BroadcastChannel(CHANNEL).onmessage = ({ data }) => times.push(data - performance.timeOrigin);
  // Runs in each worker once the worker's own script has run, before it receives any message.
  const inWorker = (channelName) => {
    const channel = new BroadcastChannel(channelName);
    const workerClear = OffscreenCanvasRenderingContext2D.prototype.clearRect;
    OffscreenCanvasRenderingContext2D.prototype.clearRect = function (...args) {
      channel.postMessage(performance.timeOrigin + performance.now());
      return workerClear.apply(this, args);
    };
  };
  const PageWorker = window.Worker;
  window.Worker = function Worker(url, options) {
    const script = JSON.stringify(new URL(url, location.href).href);
    const load = options?.type === 'module' ? `import ${script};` : `importScripts(${script});`;
    const source = `${load}\n(${inWorker})(${JSON.stringify(CHANNEL)});`;
    const wrapper = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    return new PageWorker(wrapper, options);
  };
}

/** Frames per second between the first and the last frame drawn. */
export function framesPerSecond(times) {
  if (times.length < 2) return 0;
  return ((times.length - 1) * 1000) / (times.at(-1) - times[0]);
}
