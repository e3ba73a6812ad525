// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { register } from './admin.mjs';
import { stubWith } from './stubCall';

const A = '/api/v1/vra/admin';

const person = (phone: string, enterprise: string, role: string, department = '管理层') => ({
  user_id: `u-${phone}`,
  phone,
  display_name: `用户${phone.slice(-4)}`,
  department,
  role,
  enterprise: { id: enterprise },
});

function consoles() {
  return stubWith(
    {
      root: person('13800000000', 'ent-chengshu', 'platform_admin'),
      boss: person('13900000000', 'ent-chengshu', 'tenant_admin'),
      staff: person('13700000001', 'ent-chengshu', 'member', '产品部'),
      other: person('13700000002', 'ent-huaxin', 'tenant_admin'),
    },
    register,
  );
}

const itemsOf = (answer: [number, Record<string, unknown>]) =>
  answer[1].items as { user_id: string; department: string; role: string; active: number; phone: string }[];

describe('stub administration rights', () => {
  it.each([
    ['GET', `${A}/overview`],
    ['GET', `${A}/enterprises`],
    ['POST', `${A}/enterprises`],
    ['PATCH', `${A}/enterprises/ent-huaxin`],
    ['POST', `${A}/enterprises/ent-huaxin/rotate-invite`],
    ['GET', `${A}/users`],
    ['POST', `${A}/users/u-13700000001/role`],
    ['POST', `${A}/users/u-13700000001/active`],
    ['DELETE', `${A}/users/u-13700000001`],
  ])('keeps %s %s to platform administrators', async (method, url) => {
    const { call } = consoles();
    expect((await call('', method, url))[0]).toBe(401);
    expect((await call('boss', method, url))[1]).toEqual({ ok: false, error: '需要平台管理员权限' });
  });

  it.each([
    ['GET', `${A}/me/enterprise`],
    ['POST', `${A}/me/rotate-invite`],
    ['GET', `${A}/me/departments`],
    ['GET', `${A}/me/users`],
    ['POST', `${A}/me/users/invite`],
    ['DELETE', `${A}/me/users/u-13900000000`],
  ])('keeps %s %s to administrators', async (method, url) => {
    const { call } = consoles();
    expect((await call('', method, url))[0]).toBe(401);
    expect((await call('staff', method, url))[1]).toEqual({ ok: false, error: '需要企业管理员权限' });
  });

  it('lets an enterprise administrator reach the own enterprise only', async () => {
    const { call } = consoles();
    const [, mine] = await call('other', 'GET', `${A}/me/users`);
    expect(itemsOf([200, mine]).map((u) => u.user_id)).not.toContain('u-13700000001');
    expect(await call('other', 'POST', `${A}/me/users/u-13700000001/active`, { active: false })).toEqual([
      404,
      { ok: false, error: '员工不存在' },
    ]);
    expect((await call('other', 'DELETE', `${A}/me/users/u-13700000001`))[0]).toBe(404);
    expect(
      (await call('root', 'POST', `${A}/me/users/u-13700000002/department`, { department: '研发部' }))[0],
    ).toBe(200);
  });

  it('refuses actions on platform administrators except moving their department', async () => {
    const { call } = consoles();
    for (const [method, url, body] of [
      ['POST', `${A}/me/users/u-13800000000/active`, { active: false }],
      ['DELETE', `${A}/me/users/u-13800000000`, {}],
      ['POST', `${A}/users/u-13800000000/role`, { role: 'member' }],
    ] as const) {
      expect(await call(method.startsWith('D') ? 'boss' : 'root', method, url, body)).toEqual([
        403,
        { ok: false, error: '不能操作平台管理员' },
      ]);
    }
    expect(await call('boss', 'POST', `${A}/me/users/u-13800000000/department`, { department: '' })).toEqual([
      200,
      { ok: true },
    ]);
  });

  it('ends the sessions of a disabled or removed user and refuses a demoted administrator', async () => {
    const { call, sessions } = consoles();
    expect(await call('boss', 'POST', `${A}/me/users/u-13700000001/active`, { active: false })).toEqual([
      200,
      { ok: true },
    ]);
    expect(sessions.has('staff')).toBe(false);
    const users = itemsOf(await call('boss', 'GET', `${A}/me/users`));
    expect(users.find((u) => u.user_id === 'u-13700000001')).toMatchObject({
      active: 0,
      phone: '13700000001',
    });

    expect((await call('root', 'POST', `${A}/users/u-13900000000/role`, { role: 'member' }))[0]).toBe(200);
    expect((await call('boss', 'GET', `${A}/me/users`))[0]).toBe(403);
    expect((await call('root', 'DELETE', `${A}/users/u-13900000000`))[0]).toBe(200);
    expect(sessions.has('boss')).toBe(false);
    expect(itemsOf(await call('root', 'GET', `${A}/users`)).map((u) => u.user_id)).not.toContain(
      'u-13900000000',
    );
  });
});

describe('stub enterprise console', () => {
  it('rotates the invite code and counts the employees', async () => {
    const { call } = consoles();
    const [, rotated] = await call('boss', 'POST', `${A}/me/rotate-invite`);
    expect(rotated).toEqual({ ok: true, invite_code: 'INV0001' });
    const [, { enterprise }] = await call('boss', 'GET', `${A}/me/enterprise`);
    const users = itemsOf(await call('boss', 'GET', `${A}/me/users`));
    expect(enterprise).toEqual({
      id: 'ent-chengshu',
      name: '澄枢智能科技有限公司',
      invite_code: 'INV0001',
      employee_count: users.length,
    });
  });

  it('adds, renames and deletes departments, refusing one still in use', async () => {
    const { call } = consoles();
    expect(await call('boss', 'POST', `${A}/me/departments`, { name: ' 市场部 ' })).toEqual([
      200,
      { ok: true },
    ]);
    expect((await call('boss', 'POST', `${A}/me/departments`, { name: '市场部' }))[0]).toBe(409);
    expect(await call('boss', 'DELETE', `${A}/me/departments/${encodeURIComponent('产品部')}`)).toEqual([
      409,
      { ok: false, error: '部门仍有员工', code: 'department_in_use' },
    ]);
    expect(
      await call('boss', 'PUT', `${A}/me/departments/${encodeURIComponent('产品部')}`, { name: '产品中心' }),
    ).toEqual([200, { ok: true }]);
    const [, departments] = await call('boss', 'GET', `${A}/me/departments`);
    expect(departments.items).toEqual(['管理层', '产品中心', '研发部', '市场部']);
    const users = itemsOf(await call('boss', 'GET', `${A}/me/users`));
    expect(users.filter((u) => u.department === '产品中心').length).toBeGreaterThan(0);
    expect(users.some((u) => u.department === '产品部')).toBe(false);
    expect(await call('boss', 'DELETE', `${A}/me/departments/${encodeURIComponent('市场部')}`)).toEqual([
      200,
      { ok: true },
    ]);
  });

  it('invites by phone, once, into the own enterprise', async () => {
    const { call } = consoles();
    expect((await call('boss', 'POST', `${A}/me/users/invite`, { phone: '2370000000' }))[0]).toBe(400);
    expect(await call('boss', 'POST', `${A}/me/users/invite`, { phone: ' 13600000009 ' })).toEqual([
      200,
      { ok: true },
    ]);
    expect((await call('other', 'POST', `${A}/me/users/invite`, { phone: '13600000009' }))[0]).toBe(409);
    const users = itemsOf(await call('boss', 'GET', `${A}/me/users`));
    expect(users.find((u) => u.phone === '13600000009')).toEqual({
      user_id: 'u-13600000009',
      display_name: '用户0009',
      phone: '13600000009',
      department: '',
      role: 'member',
      active: 1,
    });
  });
});

describe('stub platform console', () => {
  it('creates an enterprise with an invite code, once, and toggles it', async () => {
    const { call } = consoles();
    const form = { id: 'ent_abc-tech', name: '阿贝斯', short: '', industry: '', size: '' };
    const [status, created] = await call('root', 'POST', `${A}/enterprises`, form);
    expect([status, created.invite_code]).toEqual([200, 'INV0001']);
    expect((await call('root', 'POST', `${A}/enterprises`, form))[0]).toBe(409);
    expect((await call('root', 'POST', `${A}/enterprises`, { ...form, id: 'abc' }))[0]).toBe(400);
    expect(await call('root', 'PATCH', `${A}/enterprises/ent_abc-tech`, { active: false })).toEqual([
      200,
      { ok: true },
    ]);
    const [, list] = await call('root', 'GET', `${A}/enterprises`);
    expect(list.items).toContainEqual(
      expect.objectContaining({ id: 'ent_abc-tech', active: false, invite_code: 'INV0001' }),
    );
  });

  it('shuts a disabled enterprise to its own administrator', async () => {
    const { call } = consoles();
    await call('root', 'PATCH', `${A}/enterprises/ent-huaxin`, { active: false });
    expect(await call('other', 'GET', `${A}/me/users`)).toEqual([403, { ok: false, error: '企业已停用' }]);
  });

  it('answers the overview with the per-tenant usage', async () => {
    const { call } = consoles();
    const [, overview] = await call('root', 'GET', `${A}/overview`);
    expect(overview).toMatchObject({ ok: true, enterprises: 3, tenant_admin_count: expect.any(Number) });
    const usage = overview.usage as { total_tokens: number; by_tenant: { tokens: number }[] };
    expect(usage.by_tenant.reduce((sum, t) => sum + t.tokens, 0)).toBe(usage.total_tokens);
  });
});
