// The consoles' rows draw again only when their own data changes: typing in a form of the page, or an
// action that only marks the page busy, leaves them alone, and the department badges too. Each row
// reads its access flag (each badge its lock) through a function once per drawing; those are watched.
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as platformApi from '../../api/platformAdmin';
import * as tenantApi from '../../api/tenantAdmin';
import { listTenantDepartments } from '../../api/departments';
import { PlatformAdminPage } from './PlatformAdminPage';
import * as platformRules from './platformRules';
import { TenantAdminPage } from './TenantAdminPage';
import * as tenantRules from './tenantRules';
import * as tenantHook from './useTenantAdmin';

vi.mock('../../api/platformAdmin', () => ({
  getPlatformOverview: vi.fn(),
  listAllEnterprises: vi.fn(),
  listAllUsers: vi.fn(),
  deleteUser: vi.fn(),
}));
vi.mock('../../api/tenantAdmin', () => ({ getTenantEnterprise: vi.fn(), listTenantUsers: vi.fn() }));
vi.mock('../../api/departments', () => ({ listTenantDepartments: vi.fn() }));
vi.mock('./platformRules', async (importOriginal) => {
  const rules = await importOriginal<typeof platformRules>();
  return {
    ...rules,
    isEnterpriseEnabled: vi.fn(rules.isEnterpriseEnabled),
    isManagedUserActive: vi.fn(rules.isManagedUserActive),
    tenantShare: vi.fn(rules.tenantShare),
  };
});
vi.mock('./useTenantAdmin', async (importOriginal) => {
  const hook = await importOriginal<typeof tenantHook>();
  return { ...hook, departmentLockKey: vi.fn(hook.departmentLockKey) };
});
vi.mock('./tenantRules', async (importOriginal) => {
  const rules = await importOriginal<typeof tenantRules>();
  return { ...rules, isTenantUserActive: vi.fn(rules.isTenantUserActive) };
});

const user = userEvent.setup({ delay: null });
const three = <T,>(make: (index: number) => T) => [0, 1, 2].map(make);
const person = (index: number): platformApi.ManagedUser => ({
  user_id: `u${index}`,
  display_name: `员工${index}`,
  phone: `1390000000${index}`,
  tenant_id: 'ent_a',
  department: '产品部',
  role: 'member',
  active: 1,
});
const enterprise = (index: number): platformApi.ManagedEnterprise => ({
  id: `ent_${index}`,
  name: `企业${index}`,
  industry: '',
  size: '',
  employee_count: 1,
  invite_code: '',
  active: true,
});

beforeEach(() => {
  vi.spyOn(window, 'confirm').mockReturnValue(false);
  vi.mocked(platformApi.getPlatformOverview).mockResolvedValue({
    ok: true,
    enterprises: 3,
    employees: 3,
    tenant_admin_count: 0,
    usage: {
      total_llm_calls: 1,
      total_tokens: 300,
      est_cost_cny: 0,
      by_tenant: three((index) => ({ tenant_id: `ent_${index}`, tokens: 100 })),
    },
  });
  vi.mocked(platformApi.listAllEnterprises).mockResolvedValue({
    ok: true,
    items: three(enterprise),
  });
  vi.mocked(platformApi.listAllUsers).mockResolvedValue({ ok: true, items: three(person) });
  vi.mocked(tenantApi.getTenantEnterprise).mockResolvedValue({
    ok: true,
    enterprise: { id: 'ent_a', name: '企业0', invite_code: '', employee_count: 3 },
  });
  vi.mocked(tenantApi.listTenantUsers).mockResolvedValue({ ok: true, items: three(person) });
  vi.mocked(listTenantDepartments).mockResolvedValue({ ok: true, items: ['产品部'] });
});

async function openPlatformConsole() {
  render(<PlatformAdminPage />);
  await screen.findByText('企业2');
}

describe('console rows', () => {
  it.each([
    {
      page: 'typing in the platform console’s enterprise form',
      rowRules: [platformRules.isEnterpriseEnabled, platformRules.tenantShare],
      open: async () => {
        await openPlatformConsole();
        await user.click(screen.getByRole('button', { name: '+ 添加企业' }));
      },
      act: () => user.type(screen.getByLabelText('企业全称'), '丙公司'),
    },
    {
      page: 'a cancelled removal on the platform console’s user tab, but for the row acted on',
      rowRules: [platformRules.tenantShare],
      actedRule: platformRules.isManagedUserActive,
      open: async () => {
        await openPlatformConsole();
        await user.click(screen.getByRole('button', { name: '用户与角色' }));
      },
      act: async () => {
        await user.click(screen.getAllByRole('button', { name: '移除' })[1]);
        expect(window.confirm).toHaveBeenCalledOnce();
      },
    },
    {
      page: 'typing a new department in the enterprise console',
      rowRules: [tenantRules.isTenantUserActive],
      open: async () => {
        render(<TenantAdminPage />);
        await screen.findByText('员工2');
      },
      act: () => user.type(screen.getByPlaceholderText('新部门名称'), '设计部'),
    },
    {
      page: 'typing in the enterprise console’s invite form, with the departments beside it',
      rowRules: [tenantRules.isTenantUserActive, tenantHook.departmentLockKey],
      open: async () => {
        render(<TenantAdminPage />);
        await screen.findByText('员工2');
        await user.click(screen.getByRole('button', { name: '+ 邀请员工' }));
      },
      act: () => user.type(screen.getByLabelText('姓名'), '周舟'),
    },
  ])('are not drawn again by $page', async ({ rowRules, actedRule, open, act }) => {
    await open();
    for (const rule of [...rowRules, actedRule]) {
      if (!rule) continue;
      expect(rule).toHaveBeenCalled();
      vi.mocked(rule).mockClear();
    }

    await act();

    for (const rule of rowRules) expect(rule).not.toHaveBeenCalled();
    // The row acted on is marked busy while its confirmation is open, and drawn again for that.
    if (actedRule) {
      const drawn = vi.mocked(actedRule).mock.calls.map(([row]) => row);
      expect(drawn.length).toBeGreaterThan(0);
      for (const row of drawn) expect(row).toMatchObject({ user_id: 'u1' });
    }
  });
});
