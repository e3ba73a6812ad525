import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useTimedToast } from './useTimedToast';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('clears each notice after its own time', () => {
  const { result } = renderHook(() => useTimedToast(4000));
  act(() => result.current.show('第一条'));
  act(() => vi.advanceTimersByTime(3000));
  act(() => result.current.show('第二条'));
  expect(result.current.toast).toBe('第二条');
  // The first notice's timer runs out and clears whatever shows by then.
  act(() => vi.advanceTimersByTime(1000));
  expect(result.current.toast).toBe('');
  act(() => vi.advanceTimersByTime(3000));
  act(() => result.current.show('第三条'));
  act(() => vi.advanceTimersByTime(3999));
  expect(result.current.toast).toBe('第三条');
  act(() => vi.advanceTimersByTime(1));
  expect(result.current.toast).toBe('');
});

it('with keepNewer, leaves a newer notice to its own timer', () => {
  const { result } = renderHook(() => useTimedToast(3500, { keepNewer: true }));
  act(() => result.current.show('第一条'));
  act(() => vi.advanceTimersByTime(3000));
  act(() => result.current.show('第二条'));
  act(() => vi.advanceTimersByTime(3499));
  expect(result.current.toast).toBe('第二条');
  act(() => vi.advanceTimersByTime(1));
  expect(result.current.toast).toBe('');
});

it('drops pending timers when the page goes away', () => {
  const { result, unmount } = renderHook(() => useTimedToast(2200));
  act(() => result.current.show('x'));
  unmount();
  expect(vi.getTimerCount()).toBe(0);
});
