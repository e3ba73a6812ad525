import { afterEach, describe, expect, it, vi } from 'vitest';
import { PLACE_HELD_MAX_MS, PLACE_HELD_MS, createLatestReloads } from './latestReloads';

/** Loads the test answers by hand; each answers the number of the load (counted from 1). */
function heldLoads() {
  const answers: (() => void)[] = [];
  const shown: number[] = [];
  const signals: AbortSignal[] = [];
  const load = (signal: AbortSignal) => {
    const n = answers.length + 1;
    signals.push(signal);
    return new Promise<number>((resolve) => answers.push(() => resolve(n)));
  };
  const answer = async (n: number) => {
    answers[n - 1]();
    await Promise.resolve();
  };
  return { answers, shown, signals, load, answer };
}

describe('reloads asked for faster than they are answered', () => {
  it('keep at most the bound under way, and send the newest waiting one when one answers', async () => {
    const loads = heldLoads();
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 2);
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
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 1);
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
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 1);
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
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 2);
    reloads.reload();
    const sentAt: number[] = [];
    for (let ms = 0; ms <= 4 * PLACE_HELD_MAX_MS; ms += 1000) {
      if (loads.answers.length > sentAt.length) sentAt.push(ms);
      await vi.advanceTimersByTimeAsync(1000);
    }
    const held = sentAt.slice(1).map((at, i) => at - sentAt[i]);
    expect(held).toEqual([1, 2, 4, 4, 4].map((n) => n * PLACE_HELD_MS));
    expect(loads.signals.filter((signal) => !signal.aborted)).toHaveLength(1);
    // The last one, slower than the first's time, is shown; the next load has the first's time again.
    await loads.answer(loads.answers.length);
    await vi.advanceTimersByTimeAsync(0);
    expect(loads.shown).toEqual([loads.answers.length]);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS);
    expect(loads.signals.at(-2)?.aborted).toBe(true);
    reloads.stop();
    await vi.advanceTimersByTimeAsync(2 * PLACE_HELD_MAX_MS);
    expect(loads.signals.slice(sentAt.length).every((signal) => signal.aborted)).toBe(true);
  });

  it.each([
    ['an older load has answered since it started', true],
    ['a later load is still under way', false],
  ])('send nothing again when a load gives up while %s', async (_, olderAnswers) => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 2);
    reloads.reload();
    await vi.advanceTimersByTimeAsync(1000);
    reloads.reload();
    if (olderAnswers) await loads.answer(1);
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS - 1000);
    expect(loads.answers).toHaveLength(2);
    if (olderAnswers) {
      await vi.advanceTimersByTimeAsync(4 * PLACE_HELD_MS);
      expect(loads.answers).toHaveLength(2);
    }
  });

  it('cancel the loads started before the answer shown, whose answers can no longer show, and free their places', async () => {
    const loads = heldLoads();
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 2);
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
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 2);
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
    const reloads = createLatestReloads(
      loads.load,
      (n) => {
        if (n <= 2) throw new Error(`answer ${n} cannot be drawn`);
        loads.shown.push(n);
      },
      1,
    );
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
