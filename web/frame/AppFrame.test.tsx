import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getToken, setToken } from '../api/tokenStore';
import { AppProvider, useApp, type AppStore } from '../state/AppStore';
import { APP_STATE_KEY, defaultAppState } from '../state/appState';
import type { User } from '../state/types';
import { AppFrame } from './AppFrame';

const progressHandlers: ((event: { payload: unknown }) => void)[] = [];
const unlisten = vi.fn();
const listening = { refused: false };
vi.mock('../desktop/event', () => ({
  listen: (_event: string, handler: (event: { payload: unknown }) => void) => {
    if (listening.refused) return Promise.reject('Command plugin:event|listen not allowed by ACL');
    progressHandlers.push(handler);
    return Promise.resolve(unlisten);
  },
}));

const USER: User = {
  phone: '13812345678',
  enterprise: { id: 'e1', name: '星河科技有限公司', short: '星河科技', industry: '软件', size: '50-200人' },
  department: '产品部',
  name: '王小明',
  role: 'member',
};

let store: AppStore;
/** Exposes the store and shows the frame while a user is signed in, as the gate does. */
function SignedInFrame() {
  store = useApp();
  return store.user ? <AppFrame /> : null;
}

function renderFrame(user: Partial<User> = {}) {
  localStorage.setItem(APP_STATE_KEY, JSON.stringify({ ...defaultAppState(), user: { ...USER, ...user } }));
  return render(
    <AppProvider>
      <SignedInFrame />
    </AppProvider>,
  );
}

const navLabels = () =>
  screen
    .getAllByRole('button')
    .filter((b) => b.classList.contains('sb-nav-item'))
    .map((b) => b.querySelector('b')!.textContent);
const title = () => screen.getByRole('heading', { level: 1 }).textContent;

afterEach(() => {
  delete window.__SHELL_INTERNALS__;
  progressHandlers.length = 0;
  listening.refused = false;
  vi.useRealTimers();
});

describe('AppFrame in a browser', () => {
  it('shows the member entries, the user and only the version badge', () => {
    renderFrame();
    expect(navLabels()).toHaveLength(11);
    expect(navLabels()).not.toContain('企业管理');
    expect(title()).toBe('需求管理');
    const topbar = document.querySelector<HTMLElement>('.app-topbar')!;
    expect(within(topbar).getByTestId('vra-version-badge')).toHaveTextContent('v0.2.15');
    expect(within(topbar).getByText('138****5678')).toBeInTheDocument();
    expect(topbar.querySelector('.user-avatar')!.textContent).toBe('王');
    expect(screen.queryByTestId('vra-update-badge')).toBeNull();
    expect(screen.getByText('星河科技')).toBeInTheDocument();
  });

  it('shows a stored user of odd fields as read, and cuts long texts with the whole text in the title', () => {
    const long = '张'.repeat(100_000);
    renderFrame({
      name: { text: '王小明' } as unknown as string,
      department: long,
      enterprise: { short: ['星河'] } as unknown as User['enterprise'],
    });
    const topbar = document.querySelector<HTMLElement>('.app-topbar')!;
    expect(within(topbar).getByText('用户5678')).toHaveAttribute('title', '用户5678');
    expect(topbar.querySelector('.user-avatar')!.textContent).toBe('用');
    const department = document.querySelector('.sb-tenant .dim')!;
    expect(department.textContent).toBe(`${'张'.repeat(2000)}…`);
    expect(department).toHaveAttribute('title', long);
    expect(department).toHaveClass('cut');
    expect(document.querySelector('.sb-tenant b')!.textContent).toBe('');
    expect(document.querySelector('.page-failure')).toBeNull();
  });

  it('switches pages from the sidebar, marking the current entry', async () => {
    renderFrame();
    fireEvent.click(screen.getByRole('button', { name: /知识库/ }));
    expect(title()).toBe('知识库');
    expect(screen.getByRole('button', { name: /知识库/ })).toHaveClass('sb-nav-item on');
    expect(document.querySelectorAll('.sb-nav-item.on')).toHaveLength(1);
    // a page's code is loaded when it is first shown, which can take seconds on a busy machine
    await waitFor(() => expect(document.querySelector('.app-content > .knowledge')).not.toBeNull());
  });

  it('shows the hidden page title and marks no entry on the implementation page', () => {
    renderFrame();
    act(() => {
      window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail: 'implement' }));
    });
    expect(title()).toBe('需求实现');
    expect(document.querySelectorAll('.sb-nav-item.on')).toHaveLength(0);
  });

  it('moves an administrator whose role drops back to demands', () => {
    renderFrame({ role: 'platform_admin' });
    expect(navLabels()).toHaveLength(13);
    fireEvent.click(screen.getByRole('button', { name: /平台管理/ }));
    expect(title()).toBe('平台管理');
    act(() => store.setRole('tenant_admin'));
    expect(title()).toBe('需求管理');
    expect(navLabels()).toContain('企业管理');
    expect(navLabels()).not.toContain('平台管理');
  });

  it('signs out at once and clears the token once the platform answered', async () => {
    setToken('t-1');
    let answer!: (response: Response) => void;
    const fetch = vi.fn(() => new Promise<Response>((resolve) => (answer = resolve)));
    vi.stubGlobal('fetch', fetch);
    renderFrame();
    fireEvent.click(screen.getByRole('button', { name: '退出登录' }));
    expect(store.user).toBeNull();
    expect(fetch).toHaveBeenCalledWith(
      expect.stringMatching(/\/api\/v1\/vra\/logout$/),
      expect.objectContaining({ method: 'POST' }),
    );
    expect(getToken()).toBe('t-1');
    await act(async () => answer(new Response('{}', { status: 500 })));
    expect(getToken()).toBe('');
  });
});

describe('AppFrame inside the desktop shell', () => {
  function installShell(answers: Record<string, () => Promise<unknown>>) {
    const invoke = vi.fn((command: string) => answers[command]());
    window.__SHELL_INTERNALS__ = { invoke };
    return invoke;
  }
  const FOUND = { available: true, current: '0.2.15', notes: '修复若干问题', version: '0.2.16' };

  beforeEach(() => vi.useFakeTimers());

  async function showFound(answers: Record<string, () => Promise<unknown>>) {
    const invoke = installShell({ update_check: () => Promise.resolve(FOUND), ...answers });
    const view = renderFrame();
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    return { invoke, view };
  }

  it('shows the badge and notice for a found version and forgets it when closed', async () => {
    const { invoke } = await showFound({});
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('vra-update-badge')).toHaveTextContent('🚀 有新版本 v0.2.16 · 点击更新');
    expect(screen.getByTestId('update-notice')).toHaveTextContent('修复若干问题');
    fireEvent.click(screen.getByTestId('update-notice-close'));
    expect(screen.queryByTestId('update-notice')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(300_000));
    expect(invoke).toHaveBeenCalledTimes(2);
    expect(screen.queryByTestId('vra-update-badge')).toBeNull();
  });

  it('installs with bounded progress and stays busy once started', async () => {
    await showFound({ update_install: () => new Promise(() => undefined) });
    fireEvent.click(screen.getByTestId('vra-update-badge'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByTestId('update-notice-install')).toHaveTextContent('正在更新 0%');
    for (const [payload, shown] of [
      [{ percent: 130 }, '100%'],
      [{}, '0%'],
      [{ percent: -5 }, '0%'],
      [{ percent: 42 }, '42%'],
    ] as const) {
      act(() => progressHandlers.forEach((handler) => handler({ payload })));
      expect(screen.getByTestId('vra-update-badge').textContent).toBe(` 更新中 ${shown}`);
    }
    expect(screen.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '42');
  });

  it('shows the failure notes and clears busy, then the started note and stays busy', async () => {
    const answers = [
      () => Promise.reject('RUNTIME: 安装失败: bad signature'),
      () => Promise.resolve(null),
      () => Promise.resolve({ started: true, version: '0.2.16' }),
    ];
    await showFound({ update_install: () => answers.shift()!() });
    const install = screen.getByTestId('update-notice-install');
    const note = () => document.querySelector('.update-notice-note')?.textContent;
    for (const expected of ['更新失败：RUNTIME: 安装失败: bad signature', '更新未能启动，请稍后重试']) {
      fireEvent.click(install);
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(note()).toBe(expected);
      expect(install).toBeEnabled();
    }

    fireEvent.click(install);
    fireEvent.click(screen.getByTestId('vra-update-badge'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(answers).toHaveLength(0);
    expect(note()).toBe('下载安装已启动，完成后将自动打开新版本');
    expect(install).toBeDisabled();
  });

  it('still finds and installs updates when the progress listener is refused', async () => {
    listening.refused = true;
    await showFound({ update_install: () => new Promise(() => undefined) });
    fireEvent.click(screen.getByTestId('vra-update-badge'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByTestId('update-notice-install').textContent).toBe('正在更新 0%');
    expect(progressHandlers).toHaveLength(0);
  });

  it('stops polling and listening when the frame is removed', async () => {
    const { invoke, view } = await showFound({});
    view.unmount();
    await act(() => vi.advanceTimersByTimeAsync(600_000));
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(unlisten).toHaveBeenCalled();
  });
});
