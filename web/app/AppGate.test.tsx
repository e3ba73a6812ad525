import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_STATE_KEY, defaultAppState } from '../state/appState';
import { AppRoot } from './Root';

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => vi.useRealTimers());

const USER = {
  phone: '13812345678',
  enterprise: { id: 'e1', name: '星河科技', short: '星河', industry: '', size: '' },
  department: '产品部',
  name: '王小明',
  role: 'member',
};

describe('AppGate', () => {
  it('shows a signed-in user the splash and then the frame, never the sign-in screen', () => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ ...defaultAppState(), user: USER }));
    const { container } = render(<AppRoot />);
    expect(screen.getByTestId('splash')).toBeInTheDocument();
    expect(container.querySelector('.app-frame')).toBeNull();
    act(() => vi.advanceTimersByTime(5419));
    expect(screen.getByTestId('splash')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('splash')).toBeNull();
    expect(container.querySelector('.app-frame')).not.toBeNull();
  });

  it('shows the sign-in screen after the splash without a user', () => {
    const { container } = render(<AppRoot />);
    act(() => vi.advanceTimersByTime(5420));
    expect(container.querySelector('.auth-screen')).not.toBeNull();
    expect(container.querySelector('.app-frame')).toBeNull();
  });

  it('replaces the frame by the sign-in screen at sign-out, without the splash', () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.resolve(new Response('{}'))),
    );
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ ...defaultAppState(), user: USER }));
    const { container } = render(<AppRoot />);
    act(() => vi.advanceTimersByTime(5420));
    fireEvent.click(screen.getByRole('button', { name: '退出登录' }));
    expect(container.querySelector('.auth-screen')).not.toBeNull();
    expect(screen.queryByTestId('splash')).toBeNull();
  });
});
