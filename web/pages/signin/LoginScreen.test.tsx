import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getCurrentUser, postLogin, postRegister, searchEnterprises, sendSmsCode } from '../../api/auth';
import { AppProvider, useApp } from '../../state/AppStore';
import { LoginScreen } from './LoginScreen';

vi.mock('../../api/auth', () => ({
  sendSmsCode: vi.fn(),
  postLogin: vi.fn(),
  postRegister: vi.fn(),
  getCurrentUser: vi.fn(),
  searchEnterprises: vi.fn(),
}));
const api = {
  sendSmsCode: vi.mocked(sendSmsCode),
  postLogin: vi.mocked(postLogin),
  postRegister: vi.mocked(postRegister),
  getCurrentUser: vi.mocked(getCurrentUser),
  searchEnterprises: vi.mocked(searchEnterprises),
};

const acme = { id: 'e-1', name: '澄枢智能科技有限公司', short: '澄枢', industry: '软件', size: '50-200人' };
const other = {
  id: 'e-2',
  name: '华信精密制造股份有限公司',
  short: '华信',
  industry: '制造',
  size: '1000人以上',
};
const authUser = { phone: '13800000001', enterprise: acme, department: '研发部', display_name: '' };

function SignedInProbe() {
  const { user } = useApp();
  return user ? <output data-testid="user">{JSON.stringify(user)}</output> : null;
}

function renderScreen() {
  render(
    <AppProvider>
      <LoginScreen />
      <SignedInProbe />
    </AppProvider>,
  );
}

const type = (placeholder: string, value: string) =>
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
const press = async (name: string | RegExp) => {
  await act(async () => fireEvent.click(screen.getByRole('button', { name })));
};
const openTab = async (name: string) => {
  await act(async () => fireEvent.click(screen.getByRole('tab', { name })));
};
const choose = async (name: RegExp) => {
  const option = await within(screen.getByRole('listbox')).findByRole('option', { name });
  await act(async () => fireEvent.click(option));
};
const codeButton = () => screen.getByRole('button', { name: /获取验证码|后重发/ });
const requestCode = () => act(async () => fireEvent.click(codeButton()));
const submitButton = () => screen.getByRole('button', { name: /^(登录|注册并进入)$/ });
const submit = () => act(async () => fireEvent.click(submitButton()));
const errorLine = () => screen.queryByRole('alert')?.textContent ?? '';

beforeEach(() => {
  vi.resetAllMocks();
  api.sendSmsCode.mockResolvedValue({ resendAfter: 60, channel: 'console' });
  api.searchEnterprises.mockResolvedValue([acme, other]);
  api.getCurrentUser.mockResolvedValue({ user_id: 'u1', role: 'tenant_admin' });
});
afterEach(() => vi.useRealTimers());

describe('LoginScreen fields', () => {
  it('keeps only digits, at most 11 in the phone and 6 in the code', () => {
    renderScreen();
    type('请输入手机号', '138-0000 0001 9');
    type('6 位验证码', '12 34-567');
    expect(screen.getByPlaceholderText('请输入手机号')).toHaveValue('13800000001');
    expect(screen.getByPlaceholderText('6 位验证码')).toHaveValue('123456');
  });
});

describe('LoginScreen validation', () => {
  it.each([
    // [case, tab, phone, request a code first (ok / fails), choose an enterprise, invite code, error]
    [
      'code request with a phone not starting with 1',
      'login',
      '23800000001',
      'none',
      false,
      '',
      '请输入正确的 11 位手机号',
    ],
    ['code request with 10 digits', 'login', '1380000000', 'none', false, '', '请输入正确的 11 位手机号'],
    ['submit with a short phone', 'login', '138000', 'none', false, '', '请输入正确的 11 位手机号'],
    ['submit before any code request', 'login', '13800000001', 'none', false, '', '请先获取验证码'],
    ['submit after a failed code request', 'login', '13800000001', 'fails', false, '', '请先获取验证码'],
    [
      'register without an enterprise nor invite',
      'register',
      '13800000001',
      'ok',
      false,
      '',
      '请选择您所属的企业',
    ],
    [
      'register with an invite of blanks',
      'register',
      '13800000001',
      'ok',
      true,
      '   ',
      '请填写企业邀请码（向本企业管理员索取）',
    ],
  ] as const)('%s', async (what, tab, phone, codeRequest, chooseEnterprise, invite, message) => {
    if (codeRequest === 'fails') api.sendSmsCode.mockRejectedValue(new Error('发送过于频繁'));
    renderScreen();
    if (tab === 'register') await openTab('注册');
    type('请输入手机号', phone);
    type('6 位验证码', '123456');
    if (chooseEnterprise) {
      await press('搜索并选择您所属的企业');
      await choose(/澄枢智能科技有限公司/);
    }
    if (tab === 'register') type('向本企业管理员索取', invite);
    if (codeRequest !== 'none') await requestCode();
    if (what.startsWith('code request')) await requestCode();
    else await submit();
    expect(errorLine()).toBe(message);
    expect(api.postLogin).not.toHaveBeenCalled();
    expect(api.postRegister).not.toHaveBeenCalled();
    if (message === '请输入正确的 11 位手机号') expect(api.sendSmsCode).not.toHaveBeenCalled();
  });

  it('clears the error on typing in the phone or code and on switching tabs, not on typing the name', async () => {
    renderScreen();
    await submit();
    expect(errorLine()).toBe('请输入正确的 11 位手机号');
    type('请输入手机号', '1');
    expect(errorLine()).toBe('');
    await submit();
    await press('立即注册');
    expect(errorLine()).toBe('');
    expect(screen.getByPlaceholderText('请输入手机号')).toHaveValue('1');
    await submit();
    type('您的姓名', '张三');
    expect(errorLine()).toBe('请输入正确的 11 位手机号');
  });
});

describe('LoginScreen countdown', () => {
  it.each([
    [5, ['5s 后重发', '4s 后重发', '3s 后重发', '2s 后重发', '1s 后重发', '获取验证码']],
    [2, ['2s 后重发', '1s 后重发', '获取验证码']],
    [0, ['获取验证码']],
  ])('resendAfter %i counts %j', async (resendAfter, labels) => {
    vi.useFakeTimers();
    api.sendSmsCode.mockResolvedValue({ resendAfter, channel: 'sms' });
    renderScreen();
    type('请输入手机号', '13800000001');
    await requestCode();
    for (const label of labels) {
      expect(codeButton()).toHaveTextContent(label);
      expect(codeButton()).toHaveProperty('disabled', label !== '获取验证码');
      await act(async () => vi.advanceTimersByTime(1000));
    }
    expect(screen.getByRole('status')).toHaveTextContent('验证码已发送，请查收短信');
  });
});

describe('LoginScreen sign-in', () => {
  it('signs in with the platform role, telling the console channel apart', async () => {
    api.postLogin.mockResolvedValue({ token: 't', user: { ...authUser, display_name: '张三' } });
    renderScreen();
    type('请输入手机号', '13800000001');
    await requestCode();
    expect(screen.getByRole('status')).toHaveTextContent(
      '试点通道：验证码已输出到后端终端日志，请联系管理员获取（响应不含验证码）',
    );
    type('6 位验证码', '654321');
    await act(async () => fireEvent.keyDown(screen.getByPlaceholderText('6 位验证码'), { key: 'Enter' }));
    expect(api.postLogin).toHaveBeenCalledWith('13800000001', '654321');
    expect(JSON.parse(screen.getByTestId('user').textContent!)).toEqual({
      phone: '13800000001',
      enterprise: acme,
      department: '研发部',
      name: '张三',
      role: 'tenant_admin',
    });
  });

  it('signs in as a member when the role lookup gives nothing', async () => {
    api.postLogin.mockResolvedValue({ token: 't', user: authUser });
    api.getCurrentUser.mockResolvedValue(null);
    renderScreen();
    type('请输入手机号', '13800000001');
    await requestCode();
    await submit();
    expect(JSON.parse(screen.getByTestId('user').textContent!)).toMatchObject({
      name: '用户0001',
      role: 'member',
    });
  });

  it('shows the platform text of a refused code and stays on the screen', async () => {
    api.postLogin.mockRejectedValue(new Error('验证码错误或已过期'));
    renderScreen();
    type('请输入手机号', '13800000001');
    await requestCode();
    await submit();
    expect(errorLine()).toBe('验证码错误或已过期');
    expect(screen.queryByTestId('user')).toBeNull();
    expect(submitButton()).toBeEnabled();
  });

  it('registers with the chosen enterprise, department, name and invite code', async () => {
    api.postRegister.mockResolvedValue({
      token: 't',
      user: { ...authUser, enterprise: other, department: '财务部' },
    });
    renderScreen();
    await openTab('注册');
    type('请输入手机号', '13800000001');
    await requestCode();
    type('6 位验证码', '111111');
    await press('搜索并选择您所属的企业');
    await choose(/华信精密制造股份有限公司/);
    type('您的姓名', '李四');
    fireEvent.change(screen.getByLabelText('部门'), { target: { value: '财务部' } });
    type('向本企业管理员索取', ' HX8888 ');
    await submit();
    expect(api.postRegister).toHaveBeenCalledWith(
      '13800000001',
      '111111',
      other,
      '财务部',
      '李四',
      ' HX8888 ',
    );
    expect(JSON.parse(screen.getByTestId('user').textContent!)).toMatchObject({ enterprise: other });
  });
});

describe('EnterprisePicker', () => {
  async function openPicker() {
    renderScreen();
    await openTab('注册');
    await press('搜索并选择您所属的企业');
  }

  it('shows only the answer for the latest text when answers come back out of order', async () => {
    const answers: Record<string, (items: (typeof acme)[]) => void> = {};
    api.searchEnterprises.mockImplementation((q) => new Promise((resolve) => (answers[q] = resolve)));
    await openPicker();
    type('输入企业名称搜索…', '华');
    type('输入企业名称搜索…', '澄');
    expect(api.searchEnterprises.mock.calls.map(([q]) => q)).toEqual(['', '华', '澄']);
    await act(async () => answers['澄']([acme]));
    await act(async () => answers['华']([other]));
    expect(
      within(screen.getByRole('listbox'))
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual([expect.stringContaining(acme.name)]);
  });

  it('lists no company of an earlier text while the search for the new text is on its way', async () => {
    const answers: Record<string, (items: (typeof acme)[]) => void> = {};
    api.searchEnterprises.mockImplementation((q) => new Promise((resolve) => (answers[q] = resolve)));
    await openPicker();
    const listbox = screen.getByRole('listbox');
    expect(within(listbox).getByText('加载中…')).toBeInTheDocument();
    await act(async () => answers['']([acme, other]));
    expect(within(listbox).getAllByRole('option')).toHaveLength(2);
    type('输入企业名称搜索…', '华');
    expect(within(listbox).queryAllByRole('option')).toHaveLength(0);
    expect(within(listbox).getByText('加载中…')).toBeInTheDocument();
    expect(within(listbox).queryByText('该公司尚未加入我们')).toBeNull();
    await act(async () => answers['华']([other]));
    expect(
      within(listbox)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual([expect.stringContaining(other.name)]);
  });

  it('says only that the search failed when it fails, not that the company has not joined', async () => {
    api.searchEnterprises.mockRejectedValue(new Error('HTTP 500'));
    await openPicker();
    await waitFor(() => expect(screen.getByText('加载失败，请稍后重试')).toBeInTheDocument());
    expect(screen.queryByText('该公司尚未加入我们')).toBeNull();
    expect(screen.queryByText('请联系管理员协助入驻')).toBeNull();
    expect(within(screen.getByRole('listbox')).queryAllByRole('option')).toHaveLength(0);
  });

  it('shows no failure line when the search finds nothing', async () => {
    api.searchEnterprises.mockResolvedValue([]);
    await openPicker();
    await waitFor(() => expect(screen.getByText('该公司尚未加入我们')).toBeInTheDocument());
    expect(screen.queryByText('加载失败，请稍后重试')).toBeNull();
  });

  it('marks the chosen enterprise, closes on choosing and on a press outside', async () => {
    await openPicker();
    const control = screen.getByRole('button', { name: /搜索并选择您所属的企业/ });
    expect(control).toHaveAttribute('aria-expanded', 'true');
    await choose(/澄枢智能科技有限公司/);
    expect(control).toHaveAttribute('aria-expanded', 'false');
    expect(control).toHaveTextContent(acme.name);
    await act(async () => fireEvent.click(control));
    expect(within(screen.getByRole('listbox')).getByRole('option', { selected: true })).toHaveTextContent(
      acme.name,
    );
    await act(async () => fireEvent.mouseDown(document.body));
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});
