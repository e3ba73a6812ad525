import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { AppRoot } from './Root';
import { quietBoundaryErrors } from './quietBoundaryErrors';

vi.mock('../pages/signin/LoginScreen', () => ({
  LoginScreen: () => {
    throw 'sign-in failed';
  },
}));

quietBoundaryErrors();

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => {
  vi.useRealTimers();
});

it('shows the failure panel in place of a gate that throws, even a throw of no error', () => {
  render(<AppRoot />);
  act(() => vi.advanceTimersByTime(5420));
  const panel = screen.getByRole('alert');
  expect(panel).toHaveClass('page-failure');
  expect(panel).toHaveTextContent('窗口内容暂时无法显示');
  expect(panel).toHaveTextContent('sign-in failed');
});
