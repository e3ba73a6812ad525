import { afterEach, describe, expect, it, vi } from 'vitest';
import { PLACE_HELD_MS, createLatestReloads } from './latestReloads';

/** Loads the test answers by hand; each answers the number of the load (counted from 1). */
function heldLoads() {
  const answers: (() => void)[] = [];
  const shown: number[] = [];
  const load = () => {
    const n = answers.length + 1;
    return new Promise<number>((resolve) => answers.push(() => resolve(n)));
  };
  const answer = async (n: number) => {
    answers[n - 1]();
    await Promise.resolve();
  };
  return { answers, shown, load, answer };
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

  it('stop holding a place for a load that has not answered in time, and still show its answer', async () => {
    vi.useFakeTimers();
    const loads = heldLoads();
    const reloads = createLatestReloads(loads.load, (n) => loads.shown.push(n), 1);
    reloads.reload();
    reloads.reload();
    await vi.advanceTimersByTimeAsync(PLACE_HELD_MS - 1);
    expect(loads.answers).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(loads.answers).toHaveLength(2);
    await loads.answer(1);
    expect(loads.shown).toEqual([1]);
  });
});

afterEach(() => vi.useRealTimers());
