import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useLoadedFor } from './useLoadedFor';

// A step chooses a key (and begins its load) or answers the load begun by the nth choice.
type Step = { choose: string } | { answer: number; value: string };

describe('useLoadedFor', () => {
  it.each<{ name: string; steps: Step[]; shown: string | undefined }>([
    {
      name: 'the value loaded for the chosen key',
      steps: [{ choose: 'a' }, { answer: 0, value: 'A' }],
      shown: 'A',
    },
    {
      name: 'nothing under a new key until its own answer',
      steps: [{ choose: 'a' }, { answer: 0, value: 'A' }, { choose: 'b' }],
      shown: undefined,
    },
    {
      name: 'the new key with its own answer',
      steps: [{ choose: 'a' }, { answer: 0, value: 'A' }, { choose: 'b' }, { answer: 1, value: 'B' }],
      shown: 'B',
    },
    {
      name: 'the latest key when the answer for the key before comes last',
      steps: [{ choose: 'a' }, { choose: 'b' }, { answer: 1, value: 'B' }, { answer: 0, value: 'A' }],
      shown: 'B',
    },
    {
      name: 'nothing from a load superseded before the same key was chosen again',
      steps: [{ choose: 'a' }, { choose: 'b' }, { choose: 'a' }, { answer: 0, value: 'A old' }],
      shown: undefined,
    },
    {
      name: 'the value of the same key while it loads again',
      steps: [{ choose: 'a' }, { answer: 0, value: 'A' }, { choose: 'a' }],
      shown: 'A',
    },
  ])('shows $name', ({ steps, shown }) => {
    const { result, rerender } = renderHook(({ key }) => useLoadedFor<string | null, string>(key), {
      initialProps: { key: null as string | null },
    });
    const keepers: ((value: string) => void)[] = [];
    for (const step of steps) {
      if ('choose' in step) {
        rerender({ key: step.choose });
        keepers.push(result.current.begin(step.choose).keep);
      } else act(() => keepers[step.answer](step.value));
    }
    expect(result.current.value).toBe(shown);
  });
});
