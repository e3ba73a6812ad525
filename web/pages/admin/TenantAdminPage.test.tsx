import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteTenantDepartment, listTenantDepartments, renameTenantDepartment } from '../../api/departments';
import * as tenant from '../../api/tenantAdmin';
import type { TenantUser } from '../../api/tenantAdmin';
import { TenantAdminPage } from './TenantAdminPage';
import { TenantAdminView } from './TenantAdminView';
import { nameText } from '../../lib/cutText';

vi.mock('../../api/departments', () => ({
  listTenantDepartments: vi.fn(),
  renameTenantDepartment: vi.fn(),
  deleteTenantDepartment: vi.fn(),
}));
vi.mock('../../api/tenantAdmin', () => ({
  getTenantEnterprise: vi.fn(),
  listTenantUsers: vi.fn(),
  rotateTenantInvite: vi.fn(),
  createTenantDepartment: vi.fn(),
  inviteTenantUser: vi.fn(),
  setTenantUserDepartment: vi.fn(),
  setTenantUserActive: vi.fn(),
  removeTenantUser: vi.fn(),
}));

const user = userEvent.setup({ delay: null });
const person = (fields: Partial<TenantUser>): TenantUser => ({
  user_id: 'u1',
  display_name: '林晓',
  phone: '13900000001',
  department: '产品部',
  role: 'member',
  ...fields,
});

let confirmAnswer = true;
let promptAnswer: string | null = null;

beforeEach(() => {
  vi.resetAllMocks();
  confirmAnswer = true;
  vi.spyOn(window, 'confirm').mockImplementation(() => confirmAnswer);
  vi.spyOn(window, 'prompt').mockImplementation(() => promptAnswer);
  vi.mocked(tenant.getTenantEnterprise).mockResolvedValue({
    ok: true,
    enterprise: { id: 'ent-a', name: '澄枢智能', invite_code: 'INV1', employee_count: 0 },
  });
  vi.mocked(listTenantDepartments).mockResolvedValue({ ok: true, items: ['产品部', '研发部'] });
  vi.mocked(tenant.listTenantUsers).mockResolvedValue({ ok: true, items: [person({})] });
  vi.mocked(tenant.rotateTenantInvite).mockResolvedValue({ ok: true, error: '', invite_code: 'INV2' });
  for (const action of [
    tenant.createTenantDepartment,
    tenant.inviteTenantUser,
    tenant.setTenantUserDepartment,
    tenant.setTenantUserActive,
    tenant.removeTenantUser,
  ]) {
    vi.mocked(action).mockResolvedValue({ ok: true, error: '' });
  }
});
afterEach(() => vi.useRealTimers());

async function renderPage() {
  render(<TenantAdminPage />);
  await screen.findByText('澄枢智能');
}
const loads = () => vi.mocked(tenant.listTenantUsers).mock.calls.length;

describe('loading', () => {
  it('shows the enterprise, departments and employees', async () => {
    await renderPage();
    expect(screen.getByText('ent-a')).toBeInTheDocument();
    expect(screen.getByTestId('employee-count')).toHaveTextContent('1');
    expect(screen.getByRole('button', { name: '重命名部门 研发部' })).toBeInTheDocument();
  });

  it('shows dashes and empty texts that say the loads failed', async () => {
    vi.mocked(tenant.getTenantEnterprise).mockResolvedValue({ ok: false, enterprise: null });
    vi.mocked(listTenantDepartments).mockResolvedValue({ ok: false, items: [] });
    vi.mocked(tenant.listTenantUsers).mockResolvedValue({ ok: false, items: [] });
    render(<TenantAdminPage />);
    await waitFor(() => expect(screen.getAllByText('加载失败，请稍后重试')).toHaveLength(3));
    expect(screen.getByText('暂无部门')).toBeInTheDocument();
    expect(screen.getAllByText('—')).toHaveLength(4);
    expect(screen.getByTestId('employee-count')).toHaveTextContent('—');
    expect(screen.queryByTestId('copy-ent-id')).toBeNull();
    expect(screen.getByText(/暂无员工/)).toBeInTheDocument();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('says it is loading until the loads answer, then that the lists are empty indeed', async () => {
    let answer: (list: { ok: boolean; items: TenantUser[] }) => void = () => {};
    vi.mocked(listTenantDepartments).mockResolvedValue({ ok: true, items: [] });
    vi.mocked(tenant.listTenantUsers).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    render(<TenantAdminPage />);
    expect(screen.getAllByText('加载中…')).toHaveLength(2);
    expect(screen.queryByText(/^暂无/)).toBeNull();
    expect(screen.getByTestId('employee-count')).toHaveTextContent('—');
    await act(async () => answer({ ok: true, items: [] }));
    expect(screen.getByText('暂无部门')).toBeInTheDocument();
    expect(screen.getByTestId('employee-count')).toHaveTextContent('0');
    expect(screen.queryByText('加载失败，请稍后重试')).toBeNull();
  });
});

describe('inviting', () => {
  it.each(['23912345678', '1391234567', '139123456789', ''])('refuses the number %j', async (phone) => {
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
    if (phone) await user.type(screen.getByLabelText('手机号（员工本人）'), phone);
    await user.click(screen.getByRole('button', { name: '邀请' }));
    expect(screen.getByRole('status')).toHaveTextContent('请输入正确的 11 位手机号');
    expect(tenant.inviteTenantUser).not.toHaveBeenCalled();
  });

  it('sends a trimmed number alone, masks it in the notice, closes the form and reloads', async () => {
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
    await user.type(screen.getByLabelText('手机号（员工本人）'), ' 13912345678 ');
    await user.type(screen.getByLabelText('姓名'), '   ');
    await user.click(screen.getByRole('button', { name: '邀请' }));
    expect(tenant.inviteTenantUser).toHaveBeenCalledWith({ phone: '13912345678' });
    expect(await screen.findByRole('status')).toHaveTextContent(
      '已邀请 139****5678，员工凭本人手机号+验证码+企业邀请码登录',
    );
    expect(screen.queryByLabelText('手机号（员工本人）')).toBeNull();
    expect(loads()).toBe(2);
  });

  it('keeps the form as typed when the platform refuses', async () => {
    vi.mocked(tenant.inviteTenantUser).mockResolvedValue({ ok: false, error: '该手机号已是平台用户' });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
    await user.type(screen.getByLabelText('手机号（员工本人）'), '13912345678');
    await user.type(screen.getByLabelText('部门'), ' 市场部 ');
    await user.click(screen.getByRole('button', { name: '邀请' }));
    expect(tenant.inviteTenantUser).toHaveBeenCalledWith({ phone: '13912345678', department: '市场部' });
    expect(await screen.findByRole('status')).toHaveTextContent('邀请失败：该手机号已是平台用户');
    expect(screen.getByLabelText('手机号（员工本人）')).toHaveValue('13912345678');
    expect(loads()).toBe(1);
  });
});

describe('departments', () => {
  it.each([['产品部'], ['   '], [null]])('a rename answered %j sends nothing', async (answer) => {
    promptAnswer = answer;
    await renderPage();
    await user.click(screen.getByTestId('rename-dept-产品部'));
    expect(window.prompt).toHaveBeenCalledWith('将部门「产品部」改名为：', '产品部');
    expect(renameTenantDepartment).not.toHaveBeenCalled();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it.each([
    [{ ok: true } as const, '已将部门「产品部」改名为「市场部」', 2],
    [{ ok: false, error: '部门已存在' } as const, '改名失败：部门已存在', 1],
  ])('a rename answered %j shows %j', async (answer, text, loadCount) => {
    promptAnswer = ' 市场部 ';
    vi.mocked(renameTenantDepartment).mockResolvedValue(answer);
    await renderPage();
    await user.click(screen.getByTestId('rename-dept-产品部'));
    expect(renameTenantDepartment).toHaveBeenCalledWith('产品部', '市场部');
    expect(await screen.findByRole('status')).toHaveTextContent(text);
    expect(loads()).toBe(loadCount);
  });

  it.each([
    [
      { ok: false, error: '部门仍有员工', code: 'department_in_use' } as const,
      '无法删除「产品部」：仍有员工在此部门，请先把他们调到其它部门。',
    ],
    [{ ok: false, error: 'HTTP 500' } as const, '删除失败：HTTP 500'],
    [{ ok: true } as const, '已删除部门：产品部'],
  ])('a deletion answered %j shows %j', async (answer, text) => {
    vi.mocked(deleteTenantDepartment).mockResolvedValue(answer);
    await renderPage();
    await user.click(screen.getByTestId('delete-dept-产品部'));
    expect(await screen.findByRole('status')).toHaveTextContent(text);
  });

  it('adds a trimmed name and refuses a blank one', async () => {
    await renderPage();
    await user.click(screen.getByRole('button', { name: '添加' }));
    expect(screen.getByRole('status')).toHaveTextContent('请输入部门名称');
    await user.type(screen.getByPlaceholderText('新部门名称'), ' 市场部 ');
    await user.click(screen.getByRole('button', { name: '添加' }));
    expect(tenant.createTenantDepartment).toHaveBeenCalledWith('市场部');
    expect(await screen.findByText('已添加部门：市场部')).toBeInTheDocument();
    expect(screen.getByPlaceholderText('新部门名称')).toHaveValue('');
  });
});

describe('dialogs about a name too long to show', () => {
  // The question names it cut, as a line does; a field pre-filled with it holds it whole.
  const long = '部'.repeat(5000);
  const shown = nameText(long);
  const rowButton = (name: RegExp) =>
    within(screen.getByTestId('employee-row')).getByRole('button', { name });
  it.each([
    [
      'renaming a department',
      () => screen.getByTestId(`rename-dept-${long}`),
      'prompt',
      [`将部门「${shown}」改名为：`, long],
    ],
    [
      'deleting a department',
      () => screen.getByTestId(`delete-dept-${long}`),
      'confirm',
      [`删除部门「${shown}」？如有员工在此部门，请先把他们调到其它部门。`],
    ],
    [
      'disabling an employee',
      () => rowButton(/^停用/),
      'confirm',
      [`停用${shown}？停用后其会话立即失效，需管理员重新启用。`],
    ],
    [
      'removing an employee',
      () => rowButton(/^移除/),
      'confirm',
      [`移除员工 ${shown}？该员工将无法登录，数据保留（软删除）。`],
    ],
  ] as const)('%s', async (_case, button, dialog, asked) => {
    confirmAnswer = false;
    promptAnswer = null;
    vi.mocked(listTenantDepartments).mockResolvedValue({ ok: true, items: [long] });
    vi.mocked(tenant.listTenantUsers).mockResolvedValue({
      ok: true,
      items: [person({ display_name: long })],
    });
    await renderPage();
    await user.click(button());
    expect(window[dialog]).toHaveBeenCalledWith(...asked);
  });
});

describe('employees', () => {
  it.each([
    [{}, '正常', '停用', '停用林晓？停用后其会话立即失效，需管理员重新启用。', false],
    [{ active: 0 }, '已停用', '启用', '启用林晓？', true],
  ])('a user %j shows %j and the toggle %j', async (fields, status, verb, question, sent) => {
    vi.mocked(tenant.listTenantUsers).mockResolvedValue({ ok: true, items: [person(fields)] });
    await renderPage();
    const row = screen.getByTestId('employee-row');
    expect(within(row).getByText(status)).toBeInTheDocument();
    await user.click(within(row).getByRole('button', { name: `${verb}林晓` }));
    expect(window.confirm).toHaveBeenCalledWith(question);
    expect(tenant.setTenantUserActive).toHaveBeenCalledWith('u1', sent);
    expect(await screen.findByRole('status')).toHaveTextContent(`已${verb}林晓`);
  });

  it('sends nothing when a removal is cancelled, and removes after a confirmation', async () => {
    await renderPage();
    confirmAnswer = false;
    await user.click(screen.getByRole('button', { name: '移除 林晓' }));
    expect(tenant.removeTenantUser).not.toHaveBeenCalled();
    confirmAnswer = true;
    await user.click(screen.getByRole('button', { name: '移除 林晓' }));
    expect(window.confirm).toHaveBeenCalledWith('移除员工 林晓？该员工将无法登录，数据保留（软删除）。');
    expect(await screen.findByRole('status')).toHaveTextContent('已移除 林晓');
  });

  it("disables a platform administrator's actions but keeps the department dropdown", async () => {
    vi.mocked(tenant.listTenantUsers).mockResolvedValue({
      ok: true,
      items: [person({ role: 'platform_admin', department: '' })],
    });
    await renderPage();
    expect(screen.getByRole('button', { name: '停用林晓' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '移除 林晓' })).toBeDisabled();
    await user.click(screen.getByRole('button', { name: '设置 林晓 的部门' }));
    const options = within(screen.getByTestId('dept-options')).getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual(['未分配', '产品部', '研发部']);
    await user.click(options[2]);
    expect(tenant.setTenantUserDepartment).toHaveBeenCalledWith('u1', '研发部');
    expect(await screen.findByRole('status')).toHaveTextContent('已将 林晓 调整到 研发部');
    expect(screen.queryByTestId('dept-options')).toBeNull();
  });

  it('closes the department list on a press outside it', async () => {
    await renderPage();
    await user.click(screen.getByRole('button', { name: '设置 林晓 的部门' }));
    expect(screen.getByRole('option', { name: '产品部' })).toHaveAttribute('aria-selected', 'true');
    await user.click(screen.getByText('企业信息'));
    expect(screen.queryByTestId('dept-options')).toBeNull();
  });
});

describe('invite code and notices', () => {
  it('rotates after a confirmation and clears the notice after 3500 ms', async () => {
    vi.mocked(tenant.rotateTenantInvite).mockResolvedValue({ ok: true, error: '', invite_code: 'INV2' });
    await renderPage();
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await user.click(screen.getByRole('button', { name: '轮换邀请码' }));
    expect(window.confirm).toHaveBeenCalledWith('轮换本企业邀请码？旧码立即失效，请用新码让新员工注册。');
    expect(await screen.findByRole('status')).toHaveTextContent('新邀请码：INV2');
    await act(() => vi.advanceTimersByTimeAsync(3400));
    expect(screen.getByRole('status')).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('says when the answer to a rotation holds no readable code', async () => {
    vi.mocked(tenant.rotateTenantInvite).mockResolvedValue({ ok: true, error: '', invite_code: '' });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '轮换邀请码' }));
    expect(await screen.findByRole('status')).toHaveTextContent('新邀请码：见后端返回');
  });

  it('shows the failure of a rotation without reloading', async () => {
    vi.mocked(tenant.rotateTenantInvite).mockResolvedValue({
      ok: false,
      error: '需要企业管理员权限',
      invite_code: '',
    });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '轮换邀请码' }));
    expect(await screen.findByRole('status')).toHaveTextContent('轮换失败：需要企业管理员权限');
    expect(loads()).toBe(1);
  });

  it.each([
    [true, '已复制到剪贴板', '已复制'],
    [false, '复制失败：当前环境不允许访问剪贴板，请手动选中复制', '复制'],
  ])('a clipboard write that succeeds=%j shows %j', async (succeeds, text, mark) => {
    const writeText = vi.fn(() => (succeeds ? Promise.resolve() : Promise.reject(new Error('denied'))));
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '复制邀请码' }));
    expect(writeText).toHaveBeenCalledWith('INV1');
    expect(await screen.findByRole('status')).toHaveTextContent(text);
    expect(screen.getByTestId('copy-invite-code')).toHaveTextContent(mark);
    vi.unstubAllGlobals();
  });
});

describe('overlapping actions', () => {
  it.each([
    [
      '添加',
      async () => user.type(screen.getByPlaceholderText('新部门名称'), '市场部'),
      tenant.createTenantDepartment,
    ],
    [
      '邀请',
      async () => {
        await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
        await user.type(screen.getByLabelText('手机号（员工本人）'), '13912345678');
      },
      tenant.inviteTenantUser,
    ],
  ])('a double click on %j sends once while the first is on its way', async (button, fill, action) => {
    vi.mocked(action).mockReturnValue(new Promise(() => {}));
    await renderPage();
    await fill();
    await user.dblClick(screen.getByRole('button', { name: button }));
    expect(action).toHaveBeenCalledTimes(1);
  });

  it('removes one employee while the disabling of another is on its way', async () => {
    vi.mocked(tenant.listTenantUsers).mockResolvedValue({
      ok: true,
      items: [person({}), person({ user_id: 'u2', display_name: '周舟' })],
    });
    vi.mocked(tenant.setTenantUserActive).mockReturnValue(new Promise(() => {}));
    vi.mocked(tenant.removeTenantUser).mockReturnValue(new Promise(() => {}));
    await renderPage();
    await user.click(screen.getByRole('button', { name: '停用林晓' }));
    await user.dblClick(screen.getByRole('button', { name: '移除 周舟' }));
    await user.click(screen.getByRole('button', { name: '移除 林晓' }));
    expect(tenant.setTenantUserActive).toHaveBeenCalledWith('u1', false);
    expect(vi.mocked(tenant.removeTenantUser).mock.calls).toEqual([['u2']]);
  });

  it('keeps the lists of the latest reload when an earlier one answers last', async () => {
    let answerFirst: (value: { ok: boolean; items: TenantUser[] }) => void = () => {};
    vi.mocked(tenant.listTenantUsers)
      .mockReturnValueOnce(new Promise((resolve) => (answerFirst = resolve)))
      .mockResolvedValue({ ok: true, items: [person({ display_name: '新同事' })] });
    render(<TenantAdminPage />);
    await user.type(screen.getByPlaceholderText('新部门名称'), '市场部');
    await user.click(screen.getByRole('button', { name: '添加' }));
    await screen.findByText('新同事');
    await act(async () => answerFirst({ ok: true, items: [person({ display_name: '旧名单' })] }));
    expect(screen.getByText('新同事')).toBeInTheDocument();
    expect(screen.queryByText('旧名单')).toBeNull();
  });

  it('shows a newer notice its full time although an older timer runs out', async () => {
    await renderPage();
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await user.click(screen.getByRole('button', { name: '添加' }));
    await act(() => vi.advanceTimersByTimeAsync(3000));
    await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
    await user.click(screen.getByRole('button', { name: '邀请' }));
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(screen.getByRole('status')).toHaveTextContent('请输入正确的 11 位手机号');
    await act(() => vi.advanceTimersByTimeAsync(2600));
    expect(screen.queryByRole('status')).toBeNull();
  });
});

it('renders on its own with no properties', () => {
  render(<TenantAdminView />);
  expect(screen.getByText('企业管理后台')).toBeInTheDocument();
  expect(screen.getByTestId('employee-count')).toHaveTextContent('0');
});
