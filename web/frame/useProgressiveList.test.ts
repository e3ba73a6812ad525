import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FIRST_ROWS, ROWS_PER_TASK, useProgressiveList } from './useProgressiveList';

const list = (length: number, tag = '') => Array.from({ length }, (_, i) => `${tag}${i}`);

/** Runs the pending batches, one task at a time, as long as there are any (at most 100). */
async function runBatches() {
  for (let i = 0; i < 100 && vi.getTimerCount() > 0; i += 1)
    await act(() => vi.advanceTimersToNextTimerAsync());
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useProgressiveList', () => {
  it('draws a short list whole at once', () => {
    const items = list(FIRST_ROWS);
    const { result } = renderHook(() => useProgressiveList(items));
    expect(result.current).toBe(items);
  });

  it('draws a long list a screenful first, then in batches one task each, in order', async () => {
    const items = list(FIRST_ROWS + 2 * ROWS_PER_TASK + 1);
    const { result } = renderHook(() => useProgressiveList(items));
    expect(result.current).toEqual(items.slice(0, FIRST_ROWS));
    await act(() => vi.advanceTimersToNextTimerAsync());
    expect(result.current).toEqual(items.slice(0, FIRST_ROWS + ROWS_PER_TASK));
    await runBatches();
    expect(result.current).toBe(items);
  });

  it('starts again with a screenful when the list is replaced', async () => {
    const { result, rerender } = renderHook(({ items }) => useProgressiveList(items), {
      initialProps: { items: list(500, 'a') },
    });
    await runBatches();
    const next = list(500, 'b');
    rerender({ items: next });
    expect(result.current).toEqual(next.slice(0, FIRST_ROWS));
    await runBatches();
    expect(result.current).toBe(next);
  });
});
