import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppProvider, useApp } from '../state/AppStore';
import { APP_STATE_KEY, defaultAppState } from '../state/appState';
import { AppFrame } from './AppFrame';
import { quietBoundaryErrors } from './quietBoundaryErrors';

const demandList = vi.hoisted(() => ({ throws: true, mounts: 0 }));
vi.mock('../pages/demands/DemandListPage', () => ({
  DemandListPage: () => {
    demandList.mounts += 1;
    if (demandList.throws) throw new Error('list.map is not a function');
    return <p>需求列表</p>;
  },
}));
vi.mock('../pages/governance/ChangelogPage', () => ({ ChangelogPage: () => <p>更新日志页</p> }));

const bars = vi.hoisted(() => ({ sidebarThrows: false, topBarThrows: false }));
vi.mock('./AppFrameSidebar', async (importActual) => {
  const actual = await importActual<typeof import('./AppFrameSidebar')>();
  return {
    ...actual,
    AppFrameSidebar: (props: Parameters<typeof actual.AppFrameSidebar>[0]) => {
      if (bars.sidebarThrows) throw new Error('user.enterprise.short.slice is not a function');
      return actual.AppFrameSidebar(props);
    },
  };
});
vi.mock('./AppFrameTopBar', async (importActual) => {
  const actual = await importActual<typeof import('./AppFrameTopBar')>();
  return {
    ...actual,
    AppFrameTopBar: (props: Parameters<typeof actual.AppFrameTopBar>[0]) => {
      if (bars.topBarThrows) throw new Error('Objects are not valid as a React child');
      return actual.AppFrameTopBar(props);
    },
  };
});

const USER = {
  phone: '13812345678',
  enterprise: { id: 'e1', name: '星河科技', short: '星河', industry: '', size: '' },
  department: '产品部',
  name: '王小明',
  role: 'member',
};

quietBoundaryErrors();

function SignedInFrame() {
  return useApp().user ? <AppFrame /> : <p>已退出</p>;
}

function renderSignedIn() {
  render(
    <AppProvider>
      <SignedInFrame />
    </AppProvider>,
  );
}

beforeEach(() => {
  Object.assign(demandList, { throws: true, mounts: 0 });
  Object.assign(bars, { sidebarThrows: false, topBarThrows: false });
  vi.stubGlobal(
    'fetch',
    vi.fn(() => Promise.resolve(new Response('{}'))),
  );
  localStorage.setItem(APP_STATE_KEY, JSON.stringify({ ...defaultAppState(), user: USER }));
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const failurePanel = () => screen.queryByRole('alert');

describe('a page that throws while rendering', () => {
  beforeEach(async () => {
    renderSignedIn();
    // the page's code arrives a moment after the frame
    await screen.findByRole('alert');
  });

  it('shows the failure panel with the message in place of the page, inside the frame', () => {
    expect(failurePanel()).toHaveClass('page-failure');
    expect(failurePanel()).toHaveTextContent('这个页面暂时无法显示');
    expect(failurePanel()).toHaveTextContent('list.map is not a function');
    expect(failurePanel()!.closest('.app-content')).not.toBeNull();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('需求管理');
  });

  it('mounts the page afresh from the retry button', () => {
    demandList.throws = false;
    const mountsBefore = demandList.mounts;
    fireEvent.click(screen.getByRole('button', { name: '重新加载' }));
    expect(failurePanel()).toBeNull();
    expect(screen.getByText('需求列表')).toBeInTheDocument();
    expect(demandList.mounts).toBeGreaterThan(mountsBefore);
  });

  it('leaves the navigation and the sign-out working', async () => {
    fireEvent.click(screen.getByRole('button', { name: /更新日志/ }));
    expect(await screen.findByText('更新日志页')).toBeInTheDocument();
    expect(failurePanel()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '退出登录' }));
    expect(screen.getByText('已退出')).toBeInTheDocument();
  });
});

describe('a sidebar or top bar that throws while rendering', () => {
  beforeEach(() => {
    demandList.throws = false;
  });

  it('shows the failure panel in the sidebar, keeps the page and the top bar, and can still sign out', async () => {
    bars.sidebarThrows = true;
    renderSignedIn();
    const panel = document.querySelector('.app-sidebar > .page-failure')!;
    expect(panel).toHaveTextContent('侧栏暂时无法显示');
    expect(panel).toHaveTextContent('user.enterprise.short.slice is not a function');
    expect(await screen.findByText('需求列表')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('需求管理');
    fireEvent.click(within(panel as HTMLElement).getByRole('button', { name: '退出登录' }));
    expect(screen.getByText('已退出')).toBeInTheDocument();
  });

  it('shows the failure panel in the top bar and mounts it afresh from the retry button', async () => {
    bars.topBarThrows = true;
    renderSignedIn();
    const panel = document.querySelector('.app-topbar > .page-failure')!;
    expect(panel).toHaveTextContent('顶栏暂时无法显示');
    expect(await screen.findByText('需求列表')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /更新日志/ })).toBeInTheDocument();
    bars.topBarThrows = false;
    fireEvent.click(within(panel as HTMLElement).getByRole('button', { name: '重新加载' }));
    expect(document.querySelector('.app-topbar > .page-failure')).toBeNull();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('需求管理');
  });
});
