import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  PLACE_HELD_MAX_MS,
  PLACE_HELD_MS,
  RETRY_PAUSE_MAX_MS,
  RETRY_PAUSE_MS,
  createLatestReloads,
} from './latestReloads';

/**
 * Loads the test answers by hand; each answers the number of the load (counted from 1), or that
 * number negated for a failed answer. `reloads` shows the good ones and says the failures it is
 * given as the number of good answers shown by then.
 */
function heldLoads() {
  const answers: ((failed?: boolean) => void)[] = [];
  const shown: number[] = [];
  const said: number[] = [];
  const signals: AbortSignal[] = [];
  const load = (signal: AbortSignal) => {
    const n = answers.length + 1;
    signals.push(signal);
    return new Promise<number>((resolve) => answers.push((failed) => resolve(failed ? -n : n)));
  };
  const answer = async (n: number, failed = false) => {
    answers[n - 1](failed);
    await Promise.resolve();
  };
  const reloads = (inFlight: number) =>
    createLatestReloads({
      load,
      show: (n) => shown.push(n),
      failed: (n) => n < 0,
      fail: () => said.push(shown.length),
      inFlight,
    });
  return { answers, shown, said, signals, load, answer, reloads };
}

/** When each load was sent, over `ms` on the page's clock, stepped by a tenth of a second. */
async function sendTimes(loads: ReturnType<typeof heldLoads>, ms: number) {
  const sentAt: number[] = [];
  for (let at = 0; at <= ms; at += 100) {
    while (loads.answers.length > sentAt.length) sentAt.push(at);
    await vi.advanceTimersByTimeAsync(100);
  }
  return sentAt;
}
const gaps = (times: number[]) => times.slice(1).map((at, i) => at - times[i]);

describe('reloads asked for faster than they are answered', () => {
  it('keep at most the bound under way, and send the newest waiting one when one answers', async () => {
    const loads = heldLoads();
    const reloads = createLatestReloads({ load: loads.load, show: (n) => loads.shown.push(n), inFlight: 2 });
    for (let i = 0; i < 10; i += 1) reloads.reload();
    expect(loads.answers).toHaveLength(2);
    await loads.answer(2);
    expect(loads.shown).toEqual([2]);
    expect(loads.answers).toHaveLength(3);
    await loads.answer(1);
    await loads.answer(3);
    expect(loads.shown).toEqual([2, 3]);
    expect(loads.answers).toHaveLength(3);
  });

  it('send and show nothing once stopped', async () => {
    const loads = heldLoads();
    const reloads = createLatestReloads({ load: loads.load, show: (n) => loads.shown.push(n), inFlight: 1 });
    reloads.reload();
    reloads.reload();
    reloads.stop();
    await loads.answer(1);
    reloads.reload();
    expect(loads.shown).toEqual([]);
    expect(loads.answers).toHaveLength(1);
  });

  it('give up the place of a load that has not answered in time and cancel it, never showing its answer', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = createLatestReloads({ load: loads.load, show: (n) => loads.shown.push(n), inFlight: 1 });
    reloads.reload();
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS - 1);
    expect(loads.answers).toHaveLength(1);
    expect(loads.signals[0].aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(loads.answers).toHaveLength(2);
    expect(loads.signals.map((signal) => signal.aborted)).toEqual([true, false]);
    await loads.answer(1);
    await loads.answer(2);
    expect(loads.shown).toEqual([2]);
  });

  it('send a load that never answers again, each time given twice as long, until an answer comes', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    const sentAt = await sendTimes(loads, 4 * PLACE_HELD_MAX_MS);
    expect(gaps(sentAt).slice(0, 6)).toEqual([5000, 10_000, 20_000, 40_000, 60_000, 60_000]);
    expect(loads.signals.filter((signal) => !signal.aborted)).toHaveLength(1);
    // The last one, slower than the first's time, is shown; the next load's time is twice its delay.
    const last = loads.answers.length;
    await vi.advanceTimersByTimeAsync(10_000);
    await loads.answer(last);
    expect(loads.shown).toEqual([last]);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MAX_MS - 100);
    expect(loads.signals.at(-1)?.aborted).toBe(false);
    reloads.stop();
    expect(loads.signals.at(-1)?.aborted).toBe(true);
    await vi.advanceTimersByTimeAsync(2 * PLACE_HELD_MAX_MS);
    expect(loads.answers).toHaveLength(last + 1);
  });

  it.each([
    // the loads given up send the next with 10 s, then 20 s, then 40 s
    ['3 s', 2, 3000, 6000],
    ['1 s', 2, 1000, PLACE_HELD_MS],
    ['35 s', 4, 35_000, PLACE_HELD_MAX_MS],
  ])('give the next load twice the time an answer in %s took, within bounds', async (_, nth, delay, time) => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    while (loads.answers.length < nth) await vi.advanceTimersByTimeAsync(100);
    await vi.advanceTimersByTimeAsync(delay);
    await loads.answer(nth);
    expect(loads.shown).toEqual([nth]);
    reloads.reload();
    const next = loads.signals.length - 1;
    await vi.advanceTimersByTimeAsync(time - 1);
    expect(loads.signals[next].aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(loads.signals[next].aborted).toBe(true);
  });

  it('send nothing again when a load gives up while a later load is still under way', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(1000);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS - 1000);
    expect(loads.signals[0].aborted).toBe(true);
    expect(loads.answers).toHaveLength(2);
  });

  it('send a reload again when the only load that would answer it gives up, though an older one answered', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    reloads.reload();
    await loads.answer(1);
    expect(loads.answers).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS);
    expect(loads.answers).toHaveLength(3);
    await loads.answer(3);
    expect(loads.shown).toEqual([1, 3]);
  });

  it('show no failed answer, cancel nothing for it, and show a slower good answer sent before it', async () => {
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    reloads.reload();
    await loads.answer(2, true);
    expect(loads.signals[0].aborted).toBe(false);
    await loads.answer(1);
    expect(loads.shown).toEqual([1]);
  });

  it('send a failed load again after a pause that doubles while loads keep failing, and starts again after a good answer', async () => {
    vi.useFakeTimers();
    const sentAt: number[] = [];
    let failing = true;
    const reloads = createLatestReloads({
      load: () => {
        sentAt.push(Date.now());
        return Promise.resolve(failing);
      },
      show: () => {},
      failed: (failed) => failed,
    });
    reloads.reload();
    await vi.advanceTimersByTimeAsync(200_000);
    expect(gaps(sentAt).slice(0, 8)).toEqual([1, 2, 4, 8, 16, 32, 60, 60].map((s) => s * RETRY_PAUSE_MS));
    failing = false;
    await vi.advanceTimersByTimeAsync(RETRY_PAUSE_MAX_MS);
    failing = true;
    const sent = sentAt.length;
    reloads.reload();
    await vi.advanceTimersByTimeAsync(RETRY_PAUSE_MS);
    expect(sentAt.length).toBe(sent + 2);
    reloads.stop();
  });

  it('send a reload asked for during the pause at once', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(2);
    reloads.reload();
    await loads.answer(1, true);
    expect(loads.answers).toHaveLength(1);
    reloads.reload();
    expect(loads.answers).toHaveLength(2);
    await loads.answer(2);
    await vi.advanceTimersByTimeAsync(10 * RETRY_PAUSE_MS);
    expect(loads.answers).toHaveLength(2);
  });

  it('say a lasting failure, and each failed answer while nothing is shown, but never a single failure', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = loads.reloads(3);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS);
    expect(loads.said).toEqual([]); // a load that only gave up: still loading
    await loads.answer(2, true);
    expect(loads.said).toEqual([0]);
    await vi.advanceTimersByTimeAsync(RETRY_PAUSE_MS);
    await loads.answer(3);
    // three loads side by side that give up together are one failure; the next two make it lasting
    for (let i = 0; i < 3; i += 1) reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS);
    expect(loads.said).toEqual([0]);
    // each next load fails as soon as it is sent again, after its pause
    const failNext = async () => {
      const sent = loads.answers.length;
      while (loads.answers.length === sent) await vi.advanceTimersByTimeAsync(100);
      await loads.answer(loads.answers.length, true);
    };
    await loads.answer(loads.answers.length, true);
    expect(loads.said).toEqual([0]);
    await failNext();
    expect(loads.said).toEqual([0, 1]);
  });

  it('cancel the loads started before the answer shown, whose answers can no longer show, and free their places', async () => {
    const loads = heldLoads();
    const reloads = createLatestReloads({ load: loads.load, show: (n) => loads.shown.push(n), inFlight: 2 });
    reloads.reload();
    reloads.reload();
    await loads.answer(2);
    expect(loads.signals.map((signal) => signal.aborted)).toEqual([true, false]);
    reloads.reload();
    reloads.reload();
    expect(loads.answers).toHaveLength(4);
  });

  it('cancel the loads under way when stopped', () => {
    const loads = heldLoads();
    const reloads = createLatestReloads({ load: loads.load, show: (n) => loads.shown.push(n), inFlight: 2 });
    reloads.reload();
    reloads.reload();
    reloads.stop();
    expect(loads.signals.map((signal) => signal.aborted)).toEqual([true, true]);
  });

  it('free the place of a load whose answer could not be shown, and go on sending and showing', async () => {
    vi.useFakeTimers();
    const thrown: unknown[] = [];
    const keep = (reason: unknown) => thrown.push(reason);
    process.on('unhandledRejection', keep);
    const loads = heldLoads();
    const reloads = createLatestReloads({
      load: loads.load,
      show: (n) => {
        if (n <= 2) throw new Error(`answer ${n} cannot be drawn`);
        loads.shown.push(n);
      },
      inFlight: 1,
    });
    reloads.reload();
    reloads.reload();
    await loads.answer(1);
    expect(loads.answers).toHaveLength(2);
    await loads.answer(2);
    reloads.reload();
    expect(loads.answers).toHaveLength(3);
    await loads.answer(3);
    expect(loads.shown).toEqual([3]);
    await vi.advanceTimersByTimeAsync(0);
    process.off('unhandledRejection', keep);
    expect(thrown).toHaveLength(2);
  });
});

afterEach(() => vi.useRealTimers());
