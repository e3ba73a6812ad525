// Every wait of the browser benchmarks is bounded: one that cannot be met ends the benchmark with
// what it waited for, instead of leaving it waiting without a word.

/** How long a benchmark waits for anything the page or the platform should do. */
export const WAIT_MS = 60_000;

/** A failure that names what was waited for, and for how long. */
export const gaveUp = (what, ms = WAIT_MS) => new Error(`gave up after ${ms / 1000} s waiting for ${what}`);

/** `promise`, or the failure `gaveUp(what, ms)` once `ms` have passed without it settling. */
export function withDeadline(promise, what, ms = WAIT_MS) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(gaveUp(what, ms)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}
