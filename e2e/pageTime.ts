// Waits counted in the time a page was able to run. A loaded machine can stall the browser for a
// few seconds; a wait by the clock alone would then give up on a page that was never given the
// time. So a wait goes in slices, each followed by a call into the page, which answers only once the
// page runs again: a slice that took much longer than asked was spent stalled and does not count.
import type { Locator, Page } from 'playwright-core';
import { setTimeout as sleep } from 'node:timers/promises';

/** How long one slice of a wait is. */
const SLICE_MS = 250;
/** A slice that took this much longer than asked, the page's answer included, was spent stalled. */
const STALLED_MS = 250;

/** How long by the clock a wait of `ms` may take at most, should the page stay stalled. */
const clockCap = (ms: number) => ms * 4 + 10_000;

/**
 * Runs `slice(ms)` (which waits about `ms`) until it answers true or `ms` of the page's running time
 * has passed; true when it answered true.
 */
async function waitRunning(page: Page, ms: number, slice: (ms: number) => Promise<boolean>) {
  const giveUpAt = Date.now() + clockCap(ms);
  for (let ran = 0; ran < ms && Date.now() < giveUpAt;) {
    const started = Date.now();
    if (await slice(SLICE_MS)) return true;
    await page.evaluate(() => 0).catch(() => {});
    if (Date.now() - started <= SLICE_MS + STALLED_MS) ran += SLICE_MS;
  }
  return false;
}

/** True once `locator` is in `state` within `ms` of its page's running time. */
export const reachedWithin = (locator: Locator, state: 'visible' | 'attached', ms: number) =>
  waitRunning(locator.page(), ms, (slice) =>
    locator.waitFor({ state, timeout: slice }).then(
      () => true,
      () => false,
    ),
  );

/** Waits until `done()` holds, reading it every slice, for at most `ms` of the page's running time. */
export const runningUntil = (page: Page, ms: number, done: () => Promise<boolean>) =>
  waitRunning(page, ms, async (slice) => (await sleep(slice), done()));
