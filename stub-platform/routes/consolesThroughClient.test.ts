// @vitest-environment node
// The client's administration, knowledge and governance wrappers against the running stub platform.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { createStubPlatform } from '../server.mjs';

let stub: ReturnType<typeof createStubPlatform>;
const printed: string[] = [];

async function client() {
  const auth = await import('../../web/api/auth');
  return {
    ...auth,
    tenant: await import('../../web/api/tenantAdmin'),
    platform: await import('../../web/api/platformAdmin'),
    knowledge: await import('../../web/api/knowledge'),
    budget: await import('../../web/api/budget'),
    departments: await import('../../web/api/departments'),
  };
}
type Client = Awaited<ReturnType<typeof client>>;
let api: Client;

async function signInAs(phone: string) {
  await api.sendSmsCode(phone);
  const code = printed.findLast((line) => line.includes(`SMS code for ${phone}: `))!.slice(-6);
  await api.postLogin(phone, code);
}

beforeAll(async () => {
  stub = createStubPlatform({ print: (line: string) => printed.push(line) });
  const base = await stub.listen(0);
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', base);
  api = await client();
});
afterAll(() => stub.close());

describe('administration through the client', () => {
  it('runs the enterprise console: departments, invitation and the department in use', async () => {
    await signInAs('13900000000');
    const { enterprise } = await api.tenant.getTenantEnterprise();
    expect(enterprise).toMatchObject({ id: 'ent-chengshu', invite_code: 'CS2026' });

    expect(await api.tenant.createTenantDepartment('市场部')).toEqual({ ok: true, error: '' });
    expect(await api.tenant.inviteTenantUser({ phone: '13600000001', department: '市场部' })).toEqual({
      ok: true,
      error: '',
    });
    expect(await api.departments.deleteTenantDepartment('市场部')).toEqual({
      ok: false,
      error: '部门仍有员工',
      code: 'department_in_use',
    });
    const { items } = await api.tenant.listTenantUsers();
    const invited = items.find((user) => user.phone === '13600000001')!;
    expect(await api.tenant.setTenantUserDepartment(invited.user_id, '')).toEqual({ ok: true, error: '' });
    expect(await api.departments.deleteTenantDepartment('市场部')).toEqual({ ok: true });
    expect(await api.tenant.removeTenantUser(invited.user_id)).toEqual({ ok: true, error: '' });

    expect(await api.platform.listAllUsers()).toEqual({ ok: false, items: [] });
    expect(
      await api.platform.createEnterprise({ id: 'ent_x', name: 'X', short: '', industry: '', size: '' }),
    ).toEqual({ ok: false, error: '需要平台管理员权限', invite_code: '' });
  });

  it('runs the platform console: a new enterprise and a promotion', async () => {
    await signInAs('13800000000');
    const created = await api.platform.createEnterprise({
      id: 'ent_abc-tech',
      name: '阿贝斯',
      short: '',
      industry: '',
      size: '',
    });
    expect(created).toMatchObject({ ok: true, invite_code: expect.stringMatching(/^INV\d{4}$/) });
    const { ok, items } = await api.platform.listAllUsers();
    const member = items.find((user) => user.role === 'member' && user.tenant_id === 'ent-huaxin')!;
    expect(ok).toBe(true);
    expect(await api.platform.setUserRole(member.user_id, 'tenant_admin')).toEqual({ ok: true, error: '' });
    const overview = await api.platform.getPlatformOverview();
    expect(overview).toMatchObject({ ok: true, enterprises: 4 });
  });
});

describe('knowledge and budget through the client', () => {
  it('uploads, recalls and reads the budget the governance page shows', async () => {
    await signInAs('13700000077');
    const bytes = new TextEncoder().encode('# 审批\n\n审批流需求先梳理角色与节点。');
    expect(await api.knowledge.uploadKnowledgeDoc('审批.md', bytes)).toMatchObject({ ok: true });
    const [doc] = (await api.knowledge.listKnowledgeDocs())!;
    expect(await api.knowledge.listKnowledgeChunks(doc.id)).toHaveLength(1);
    expect(await api.knowledge.recallKnowledge('审批流')).toEqual([
      expect.objectContaining({ source_ref: '审批.md#1', score: 1 }),
    ]);

    expect(await api.budget.getBudget()).toMatchObject({ ok: true, used_tokens: 128400, limit_tokens: null });
    expect(await api.budget.updateBudget({ limit_tokens: 5 })).toEqual({
      ok: false,
      reason: '只有企业管理员能设置上限',
    });
  });
});
