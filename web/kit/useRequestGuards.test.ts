import { renderHook } from '@testing-library/react';
import { StrictMode, useEffect } from 'react';
import { describe, expect, it } from 'vitest';
import { useLatestLoad } from './useRequestGuards';

// A step begins a load or unmounts the component.
type Step = 'begin' | 'unmount';

describe('useLatestLoad', () => {
  it.each<{ name: string; steps: Step[]; aborted: boolean[] }>([
    { name: 'keeps a lone load going', steps: ['begin'], aborted: [false] },
    {
      name: 'aborts a load once a newer one begins',
      steps: ['begin', 'begin', 'begin'],
      aborted: [true, true, false],
    },
    {
      name: 'aborts the load under way when the component goes',
      steps: ['begin', 'begin', 'unmount'],
      aborted: [true, true],
    },
    {
      name: 'aborts at once a load begun after the component went',
      steps: ['begin', 'unmount', 'begin'],
      aborted: [true, true],
    },
  ])('$name', ({ steps, aborted }) => {
    const { result, unmount } = renderHook(() => useLatestLoad());
    const signals: AbortSignal[] = [];
    for (const step of steps) {
      if (step === 'begin') signals.push(result.current());
      else unmount();
    }
    expect(signals.map((signal) => signal.aborted)).toEqual(aborted);
  });

  it("keeps the load begun on the strict mode's remount going, and aborts it when the component goes", () => {
    const signals: AbortSignal[] = [];
    const { unmount } = renderHook(
      () => {
        const begin = useLatestLoad();
        useEffect(() => void signals.push(begin()), [begin]);
      },
      { wrapper: StrictMode },
    );
    // the trial unmount aborts the first mounting's load; the remount's own load goes on
    expect(signals.map((signal) => signal.aborted)).toEqual([true, false]);
    unmount();
    expect(signals[1].aborted).toBe(true);
  });
});
