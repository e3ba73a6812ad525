// What both splash benchmarks share: the in-page probe that notes when each splash frame is drawn,
// and the figures made from those times.

/**
 * Runs in the page before or during the splash. Every splash frame starts by clearing its canvas,
 * so the probe notes the time of each clear in `window.__splashFrames`.
 */
export function installSplashProbe() {
  const times = [];
  const clear = CanvasRenderingContext2D.prototype.clearRect;
  CanvasRenderingContext2D.prototype.clearRect = function (...args) {
    times.push(performance.now());
    return clear.apply(this, args);
  };
  window.__splashFrames = times;
}

/** Frames per second between the first and the last frame drawn. */
export function framesPerSecond(times) {
  if (times.length < 2) return 0;
  return ((times.length - 1) * 1000) / (times.at(-1) - times[0]);
}
