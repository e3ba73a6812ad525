import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useSingleFlight } from './useSingleFlight';

describe('useSingleFlight', () => {
  it('keeps one run for the component’s life, which calls the latest action once at a time', async () => {
    const first = vi.fn((_: string) => Promise.resolve());
    let finish = () => {};
    const latest = vi.fn((_: string) => new Promise<void>((resolve) => (finish = resolve)));
    const { result, rerender } = renderHook(({ action }) => useSingleFlight(action), {
      initialProps: { action: first },
    });
    const run = result.current.run;

    rerender({ action: latest });
    expect(result.current.run).toBe(run);
    let running = Promise.resolve();
    act(() => {
      running = run('a');
      void run('b');
    });
    expect(result.current.busy).toBe(true);
    await act(async () => {
      finish();
      await running;
    });

    expect(first).not.toHaveBeenCalled();
    expect(latest).toHaveBeenCalledOnce();
    expect(latest).toHaveBeenCalledWith('a');
    expect(result.current.busy).toBe(false);
  });
});
