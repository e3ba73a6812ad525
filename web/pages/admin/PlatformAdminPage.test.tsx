import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from '../../api/platformAdmin';
import type { ActionResult } from '../../api/adminRequests';
import type { ManagedEnterprise, ManagedUser } from '../../api/platformAdmin';
import { PlatformAdminPage } from './PlatformAdminPage';
import { nameText } from '../../lib/cutText';

vi.mock('../../api/platformAdmin', () => ({
  getPlatformOverview: vi.fn(),
  listAllEnterprises: vi.fn(),
  listAllUsers: vi.fn(),
  createEnterprise: vi.fn(),
  rotateEnterpriseInvite: vi.fn(),
  setEnterpriseActive: vi.fn(),
  setUserRole: vi.fn(),
  setUserActive: vi.fn(),
  deleteUser: vi.fn(),
}));

const user = userEvent.setup({ delay: null });
const enterprise = (fields: Partial<ManagedEnterprise>): ManagedEnterprise => ({
  id: 'ent_a',
  name: '甲公司',
  industry: '',
  size: '50-200',
  employee_count: 3,
  invite_code: 'INV1',
  active: true,
  ...fields,
});
const person = (fields: Partial<ManagedUser>): ManagedUser => ({
  user_id: 'u1',
  display_name: '林晓',
  phone: '13900000001',
  tenant_id: 'ent_a',
  department: '产品部',
  role: 'member',
  active: 1,
  ...fields,
});

let confirmAnswer = true;
beforeEach(() => {
  vi.resetAllMocks();
  confirmAnswer = true;
  vi.spyOn(window, 'confirm').mockImplementation(() => confirmAnswer);
  vi.mocked(api.getPlatformOverview).mockResolvedValue({
    ok: true,
    enterprises: 9,
    employees: 40,
    tenant_admin_count: 2,
    usage: {
      total_llm_calls: 12,
      total_tokens: 1000,
      est_cost_cny: 0.5,
      by_tenant: [
        { tenant_id: 'ent_a', tokens: 750 },
        { tenant_id: 'ent_b', tokens: 250 },
      ],
    },
  });
  vi.mocked(api.listAllEnterprises).mockResolvedValue({
    ok: true,
    items: [enterprise({}), enterprise({ id: 'ent_b', name: '乙公司', active: false })],
  });
  vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person({})] });
  for (const action of [api.setEnterpriseActive, api.setUserRole, api.setUserActive, api.deleteUser]) {
    vi.mocked(action).mockResolvedValue({ ok: true, error: '' });
  }
});

async function renderPage() {
  render(<PlatformAdminPage />);
  await screen.findByText('甲公司');
}
const loads = () => vi.mocked(api.listAllUsers).mock.calls.length;
const tile = (label: string) => screen.getByText(label).nextElementSibling?.textContent;

describe('figures', () => {
  it('counts active tenants from the list and shows the usage with per-tenant shares', async () => {
    await renderPage();
    await waitFor(() =>
      expect([tile('企业总数'), tile('员工总数'), tile('企业管理员'), tile('活跃租户')]).toEqual([
        '9',
        '40',
        '2',
        '1',
      ]),
    );
    expect(screen.getByText('¥0.5000')).toBeInTheDocument();
    expect(screen.getAllByTestId('tenant-share').map((bar) => bar.getAttribute('aria-valuenow'))).toEqual([
      '75',
      '25',
    ]);
    expect(screen.getByText('750 tk')).toBeInTheDocument();
  });

  it('shows the tokens of a tenant the platform left out as unknown, with an empty bar', async () => {
    vi.mocked(api.getPlatformOverview).mockResolvedValue({
      ok: true,
      enterprises: 1,
      employees: 1,
      tenant_admin_count: 1,
      usage: { total_tokens: 1000, by_tenant: [{ tenant_id: 'ent_a' }] },
    });
    await renderPage();
    expect(await screen.findByText('— tk')).toBeInTheDocument();
    expect(screen.getByTestId('tenant-share')).not.toHaveAttribute('aria-valuenow');
  });

  it('leaves every tenant bar empty when the total is 0', async () => {
    vi.mocked(api.getPlatformOverview).mockResolvedValue({
      ok: true,
      enterprises: 1,
      employees: 1,
      tenant_admin_count: 0,
      usage: {
        total_llm_calls: 0,
        total_tokens: 0,
        est_cost_cny: 0,
        by_tenant: [{ tenant_id: 'ent_a', tokens: 5 }],
      },
    });
    await renderPage();
    expect(screen.getByTestId('tenant-share')).toHaveAttribute('aria-valuenow', '0');
  });

  it('shows dashes, no usage and empty tables that say the loads failed', async () => {
    vi.mocked(api.getPlatformOverview).mockResolvedValue({
      ok: false,
      enterprises: 0,
      employees: 0,
      tenant_admin_count: 0,
    });
    vi.mocked(api.listAllEnterprises).mockResolvedValue({ ok: false, items: [] });
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: false, items: [] });
    render(<PlatformAdminPage />);
    expect(await screen.findByText('加载失败，请稍后重试')).toBeInTheDocument();
    expect(screen.getByText('暂无企业')).toBeInTheDocument();
    expect([tile('企业总数'), tile('员工总数'), tile('企业管理员'), tile('活跃租户')]).toEqual([
      '—',
      '—',
      '—',
      '—',
    ]);
    expect(screen.queryByTestId('platform-usage')).toBeNull();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    expect(screen.getByText('暂无用户')).toBeInTheDocument();
    expect(screen.getByText('加载失败，请稍后重试')).toBeInTheDocument();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('says it is loading until the loads answer, nothing failed for lists that are empty indeed, and dashes figures that are no numbers', async () => {
    vi.mocked(api.getPlatformOverview).mockResolvedValue({
      ok: true,
      enterprises: 2,
      usage: { total_tokens: 10, by_tenant: [] },
    });
    let answer: (list: { ok: boolean; items: ManagedEnterprise[] }) => void = () => {};
    vi.mocked(api.listAllEnterprises).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    render(<PlatformAdminPage />);
    // Until the loads answer, the table is loading and the count unknown.
    expect(screen.getByText('加载中…')).toBeInTheDocument();
    expect(screen.queryByText('暂无企业')).toBeNull();
    expect(tile('活跃租户')).toBe('—');
    answer({ ok: true, items: [] });
    await waitFor(() => expect(tile('企业总数')).toBe('2'));
    expect(screen.getByText('暂无企业')).toBeInTheDocument();
    expect(screen.queryByText('加载失败，请稍后重试')).toBeNull();
    expect([tile('员工总数'), tile('活跃租户')]).toEqual(['—', '0']);
    expect(within(screen.getByTestId('platform-usage')).getAllByText('—')).toHaveLength(2);
  });
});

describe('enterprises', () => {
  it('shows an employee count the platform left out as unknown, not as 0', async () => {
    vi.mocked(api.listAllEnterprises).mockResolvedValue({
      ok: true,
      items: [enterprise({ employee_count: 0 }), enterprise({ id: 'ent_b', employee_count: undefined })],
    });
    render(<PlatformAdminPage />);
    const rows = await screen.findAllByTestId('enterprise-row');
    expect(rows.map((row) => row.children[2].textContent)).toEqual(['0', '—']);
  });

  it('refuses a blank name with no request', async () => {
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 添加企业' }));
    await user.type(screen.getByLabelText('企业 ID（如 abc-tech）'), 'abc-tech');
    await user.click(screen.getByRole('button', { name: '创建企业' }));
    expect(screen.getByRole('status')).toHaveTextContent('企业 ID 与名称必填');
    expect(api.createEnterprise).not.toHaveBeenCalled();
  });

  it.each([
    [{ ok: true, error: '', invite_code: 'INV7' }, '企业已创建，邀请码：INV7', false],
    [{ ok: true, error: '', invite_code: '' }, '企业已创建，邀请码：见后端返回', false],
    [{ ok: false, error: '企业 ID 已存在', invite_code: '' }, '创建失败：企业 ID 已存在', true],
  ])('a creation answered %j shows %j', async (answer, text, formStays) => {
    vi.mocked(api.createEnterprise).mockResolvedValue(answer);
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 添加企业' }));
    await user.type(screen.getByLabelText('企业 ID（如 abc-tech）'), 'abc-tech');
    await user.type(screen.getByLabelText('企业全称'), '丙公司');
    await user.type(screen.getByLabelText('规模'), ' 10 ');
    await user.click(screen.getByRole('button', { name: '创建企业' }));
    expect(api.createEnterprise).toHaveBeenCalledWith({
      id: 'ent_abc-tech',
      name: '丙公司',
      short: '',
      industry: '',
      size: ' 10 ',
    });
    expect(await screen.findByRole('status')).toHaveTextContent(text);
    expect(screen.queryAllByLabelText('企业全称')).toHaveLength(formStays ? 1 : 0);
    expect(loads()).toBe(formStays ? 1 : 2);
  });

  it('sends one creation for a double click while it is on its way', async () => {
    vi.mocked(api.createEnterprise).mockReturnValue(new Promise(() => {}));
    await renderPage();
    await user.click(screen.getByRole('button', { name: '+ 添加企业' }));
    await user.type(screen.getByLabelText('企业 ID（如 abc-tech）'), 'abc-tech');
    await user.type(screen.getByLabelText('企业全称'), '丙公司');
    await user.dblClick(screen.getByRole('button', { name: '创建企业' }));
    expect(api.createEnterprise).toHaveBeenCalledTimes(1);
  });

  it('rotates a code after a confirmation and flips an enterprise without one', async () => {
    vi.mocked(api.rotateEnterpriseInvite).mockResolvedValue({
      ok: false,
      error: '企业不存在',
      invite_code: '',
    });
    await renderPage();
    const [first, second] = screen.getAllByTestId('enterprise-row');
    await user.click(within(first).getByRole('button', { name: '轮换码' }));
    expect(window.confirm).toHaveBeenCalledWith('轮换「甲公司」的邀请码？旧码将立即失效。');
    expect(await screen.findByRole('status')).toHaveTextContent('轮换失败：企业不存在');
    await user.click(within(second).getByRole('button', { name: '启用' }));
    expect(api.setEnterpriseActive).toHaveBeenCalledWith('ent_b', true);
    expect(await screen.findByText('已启用「乙公司」')).toBeInTheDocument();
  });
});

describe('dialogs about a name too long to show', () => {
  const long = '甲'.repeat(5000);
  const shown = nameText(long);
  const users = () => user.click(screen.getByRole('button', { name: '用户与角色' }));
  it.each([
    ['rotating an invite code', async () => {}, '轮换码', `轮换「${shown}」的邀请码？旧码将立即失效。`],
    ['disabling a user', users, '停用', `停用${shown}？`],
    ['removing a user', users, '移除', `移除 ${shown}？数据保留（软删除）。`],
  ])('%s', async (_case, openTab, button, asked) => {
    confirmAnswer = false;
    vi.mocked(api.listAllEnterprises).mockResolvedValue({ ok: true, items: [enterprise({ name: long })] });
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person({ display_name: long })] });
    render(<PlatformAdminPage />);
    await screen.findAllByTestId('enterprise-row');
    await openTab();
    await user.click(screen.getByRole('button', { name: button }));
    expect(window.confirm).toHaveBeenCalledWith(asked);
  });
});

describe('users', () => {
  it.each([
    [{}, '设为管理员', 'tenant_admin', '已将 林晓 设为企业管理员'],
    [{ role: 'tenant_admin' as const }, '降为成员', 'member', '已将 林晓 设为普通成员'],
  ])('a user %j offers %j and sends %j', async (fields, button, role, text) => {
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person(fields)] });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    await user.click(screen.getByRole('button', { name: button }));
    expect(api.setUserRole).toHaveBeenCalledWith('u1', role);
    expect(await screen.findByRole('status')).toHaveTextContent(text);
  });

  it.each([
    [{ active: 0 }, '已停用', '启用', true],
    [{ active: false }, '已停用', '启用', true],
    [{ active: 1 }, '正常', '停用', false],
  ])('a user %j shows %j and %j sends %j', async (fields, status, verb, sent) => {
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person(fields)] });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    expect(screen.getByText(status)).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: verb }));
    expect(window.confirm).toHaveBeenCalledWith(`${verb}林晓？`);
    expect(api.setUserActive).toHaveBeenCalledWith('u1', sent);
    expect(await screen.findByRole('status')).toHaveTextContent(`已${verb}林晓`);
  });

  it('sends nothing for a cancelled removal and shows the failure of a confirmed one', async () => {
    vi.mocked(api.deleteUser).mockResolvedValue({ ok: false, error: '员工不存在' });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    confirmAnswer = false;
    await user.click(screen.getByRole('button', { name: '移除' }));
    expect(api.deleteUser).not.toHaveBeenCalled();
    confirmAnswer = true;
    await user.click(screen.getByRole('button', { name: '移除' }));
    expect(window.confirm).toHaveBeenCalledWith('移除 林晓？数据保留（软删除）。');
    expect(await screen.findByRole('status')).toHaveTextContent('移除失败：员工不存在');
    expect(loads()).toBe(1);
  });

  it('gives platform administrators no buttons', async () => {
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person({ role: 'platform_admin' })] });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    expect(within(screen.getByTestId('user-row')).queryAllByRole('button')).toHaveLength(0);
    expect(screen.getByText('平台超管')).toBeInTheDocument();
  });
});

describe('row actions', () => {
  const twoUsers = () =>
    vi.mocked(api.listAllUsers).mockResolvedValue({
      ok: true,
      items: [person({}), person({ user_id: 'u2', display_name: '周舟', phone: '13900000002' })],
    });

  it('runs an action on one row while another row’s action is on its way, and one per row', async () => {
    twoUsers();
    let answerFirst = (_: ActionResult) => {};
    vi.mocked(api.setUserActive)
      .mockReturnValueOnce(new Promise((resolve) => (answerFirst = resolve)))
      .mockResolvedValue({ ok: true, error: '' });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    const [first, second] = screen.getAllByTestId('user-row');
    await user.click(within(first).getByRole('button', { name: '停用' }));
    expect(within(first).getByRole('button', { name: '停用' })).toBeDisabled();
    await user.click(within(first).getByRole('button', { name: '停用' }));
    await user.click(within(second).getByRole('button', { name: '停用' }));
    expect(vi.mocked(api.setUserActive).mock.calls).toEqual([
      ['u1', false],
      ['u2', false],
    ]);
    expect(await screen.findByRole('status')).toHaveTextContent('已停用周舟');
    answerFirst({ ok: true, error: '' });
    await waitFor(() => expect(within(first).getByRole('button', { name: '停用' })).toBeEnabled());
  });

  it('disables the actions of rows without an id and says why, keying such rows apart', async () => {
    vi.mocked(api.listAllEnterprises).mockResolvedValue({
      ok: true,
      items: [enterprise({ id: '', name: '无号甲' }), enterprise({ id: '', name: '无号乙' })],
    });
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person({ user_id: '' })] });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<PlatformAdminPage />);
    const rows = await screen.findAllByTestId('enterprise-row');
    expect(rows).toHaveLength(2);
    for (const button of within(rows[0]).getAllByRole('button')) {
      expect(button).toBeDisabled();
      expect(button).toHaveAttribute('title', '这家企业缺少 ID，无法操作');
    }
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    for (const button of within(screen.getByTestId('user-row')).getAllByRole('button')) {
      expect(button).toBeDisabled();
    }
    expect(logged.mock.calls.flat().join(' ')).not.toMatch(/same key/);
  });

  it('draws a long name cut to a display length, the whole of it in the tooltip', async () => {
    const name = '长'.repeat(100_000);
    vi.mocked(api.listAllUsers).mockResolvedValue({ ok: true, items: [person({ display_name: name })] });
    await renderPage();
    await user.click(screen.getByRole('button', { name: '用户与角色' }));
    const cell = screen.getByTitle(`${name} 13900000001`);
    expect(cell.textContent!.length).toBeLessThan(2100);
  });
});
