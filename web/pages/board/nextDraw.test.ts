import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DRAW_INTERVAL_MS, onNextDraw } from './nextDraw';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** Far enough past any earlier drawing for the next change to count as a lone one. */
const quietPause = () => vi.advanceTimersByTimeAsync(DRAW_INTERVAL_MS * 2);

describe('updates drawn at the next drawing', () => {
  it('run together just before the next frame, the latest of each slot only, in the order queued', async () => {
    await quietPause();
    const ran: string[] = [];
    const board = {};
    const tasks = {};
    onNextDraw(board, () => ran.push('board 1'));
    onNextDraw(tasks, () => ran.push('tasks'));
    onNextDraw(board, () => ran.push('board 2'));
    expect(ran).toEqual([]);
    await vi.advanceTimersByTimeAsync(16);
    expect(ran).toEqual(['board 2', 'tasks']);
  });

  it('draws a stream of changes at most once an interval, and ends on the latest', async () => {
    await quietPause();
    const slot = {};
    const drawn: { at: number; value: number }[] = [];
    // 50 changes a second for one second.
    for (let value = 1; value <= 50; value += 1) {
      onNextDraw(slot, () => drawn.push({ at: performance.now(), value }));
      await vi.advanceTimersByTimeAsync(20);
    }
    await quietPause();
    const gaps = drawn.slice(1).map((draw, i) => draw.at - drawn[i].at);
    expect(Math.min(...gaps)).toBeGreaterThanOrEqual(DRAW_INTERVAL_MS);
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.at(-1)?.value).toBe(50);
    expect(drawn[0].value).toBe(1);
  });

  it('draws a change after a quiet spell at the next frame', async () => {
    const slot = {};
    const ran: string[] = [];
    onNextDraw(slot, () => ran.push('first'));
    await vi.advanceTimersByTimeAsync(16);
    onNextDraw(slot, () => ran.push('soon after'));
    await vi.advanceTimersByTimeAsync(16);
    expect(ran).toEqual(['first']);
    await vi.advanceTimersByTimeAsync(DRAW_INTERVAL_MS);
    expect(ran).toEqual(['first', 'soon after']);
    await quietPause();
    onNextDraw(slot, () => ran.push('after a pause'));
    await vi.advanceTimersByTimeAsync(16);
    expect(ran.at(-1)).toBe('after a pause');
  });
});
