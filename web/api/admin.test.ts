import { describe, expect, it, vi } from 'vitest';
import { fakePlatform } from './fakePlatform';
import * as platform from './platformAdmin';
import * as tenant from './tenantAdmin';

const ADMIN = '/api/v1/vra/admin';
const noCode = (error: string) => ({ ok: false, error, invite_code: '' });
const NEW_ENTERPRISE = { size: '50人', industry: '', short: '', name: '阿尔法', id: 'ent_a' };

describe('administration requests', () => {
  it.each([
    ['getPlatformOverview', () => platform.getPlatformOverview(), 'GET', `${ADMIN}/overview`, undefined],
    ['listAllEnterprises', () => platform.listAllEnterprises(), 'GET', `${ADMIN}/enterprises`, undefined],
    [
      'createEnterprise',
      () => platform.createEnterprise(NEW_ENTERPRISE),
      'POST',
      `${ADMIN}/enterprises`,
      '{"id":"ent_a","name":"阿尔法","short":"","industry":"","size":"50人"}',
    ],
    [
      'setEnterpriseActive',
      () => platform.setEnterpriseActive('ent_a/b', false),
      'PATCH',
      `${ADMIN}/enterprises/ent_a%2Fb`,
      '{"active":false}',
    ],
    [
      'rotateEnterpriseInvite',
      () => platform.rotateEnterpriseInvite('ent a'),
      'POST',
      `${ADMIN}/enterprises/ent%20a/rotate-invite`,
      undefined,
    ],
    ['listAllUsers', () => platform.listAllUsers(), 'GET', `${ADMIN}/users`, undefined],
    [
      'setUserRole',
      () => platform.setUserRole('u?1', 'tenant_admin'),
      'POST',
      `${ADMIN}/users/u%3F1/role`,
      '{"role":"tenant_admin"}',
    ],
    [
      'setUserActive',
      () => platform.setUserActive('u1', true),
      'POST',
      `${ADMIN}/users/u1/active`,
      '{"active":true}',
    ],
    ['deleteUser', () => platform.deleteUser('../u#1'), 'DELETE', `${ADMIN}/users/..%2Fu%231`, undefined],
    ['getTenantEnterprise', () => tenant.getTenantEnterprise(), 'GET', `${ADMIN}/me/enterprise`, undefined],
    ['rotateTenantInvite', () => tenant.rotateTenantInvite(), 'POST', `${ADMIN}/me/rotate-invite`, undefined],
    [
      'createTenantDepartment',
      () => tenant.createTenantDepartment('研发部'),
      'POST',
      `${ADMIN}/me/departments`,
      '{"name":"研发部"}',
    ],
    ['listTenantUsers', () => tenant.listTenantUsers(), 'GET', `${ADMIN}/me/users`, undefined],
    [
      'inviteTenantUser',
      () => tenant.inviteTenantUser({ display_name: '张三', department: '研发部', phone: '13700000001' }),
      'POST',
      `${ADMIN}/me/users/invite`,
      '{"phone":"13700000001","department":"研发部","display_name":"张三"}',
    ],
    [
      'inviteTenantUser with the phone alone',
      () => tenant.inviteTenantUser({ phone: '13700000001' }),
      'POST',
      `${ADMIN}/me/users/invite`,
      '{"phone":"13700000001"}',
    ],
    [
      'setTenantUserDepartment to none',
      () => tenant.setTenantUserDepartment('u/1', ''),
      'POST',
      `${ADMIN}/me/users/u%2F1/department`,
      '{"department":""}',
    ],
    [
      'setTenantUserActive',
      () => tenant.setTenantUserActive('u1', false),
      'POST',
      `${ADMIN}/me/users/u1/active`,
      '{"active":false}',
    ],
    [
      'removeTenantUser',
      () => tenant.removeTenantUser('u 1'),
      'DELETE',
      `${ADMIN}/me/users/u%201`,
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  const failed = (error: string) => ({ ok: false, error });
  it.each([
    [
      'getPlatformOverview',
      () => platform.getPlatformOverview(),
      { ok: false, enterprises: 0, employees: 0, tenant_admin_count: 0 },
      null,
    ],
    ['listAllEnterprises', () => platform.listAllEnterprises(), { ok: false, items: [] }, null],
    [
      'createEnterprise',
      () => platform.createEnterprise(NEW_ENTERPRISE),
      noCode('无权操作'),
      noCode('Failed to fetch'),
    ],
    [
      'setEnterpriseActive',
      () => platform.setEnterpriseActive('e', true),
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    [
      'rotateEnterpriseInvite',
      () => platform.rotateEnterpriseInvite('e'),
      noCode('无权操作'),
      noCode('Failed to fetch'),
    ],
    ['listAllUsers', () => platform.listAllUsers(), { ok: false, items: [] }, null],
    ['setUserRole', () => platform.setUserRole('u', 'member'), failed('无权操作'), failed('Failed to fetch')],
    ['setUserActive', () => platform.setUserActive('u', true), failed('无权操作'), failed('Failed to fetch')],
    ['deleteUser', () => platform.deleteUser('u'), failed('无权操作'), failed('Failed to fetch')],
    ['getTenantEnterprise', () => tenant.getTenantEnterprise(), { ok: false, enterprise: null }, null],
    ['rotateTenantInvite', () => tenant.rotateTenantInvite(), noCode('无权操作'), noCode('Failed to fetch')],
    [
      'createTenantDepartment',
      () => tenant.createTenantDepartment('a'),
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    ['listTenantUsers', () => tenant.listTenantUsers(), { ok: false, items: [] }, null],
    [
      'inviteTenantUser',
      () => tenant.inviteTenantUser({ phone: '1' }),
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    [
      'setTenantUserDepartment',
      () => tenant.setTenantUserDepartment('u', 'a'),
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    [
      'setTenantUserActive',
      () => tenant.setTenantUserActive('u', true),
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    ['removeTenantUser', () => tenant.removeTenantUser('u'), failed('无权操作'), failed('Failed to fetch')],
  ])('%s falls back on a refusal and on no answer', async (_name, call, refused, unreachable) => {
    fakePlatform({ status: 403, body: { error: '无权操作' } }, 'network');
    await expect(call()).resolves.toEqual(refused);
    await expect(call()).resolves.toEqual(unreachable ?? refused);
  });

  it('reads a 2xx refusal with the platform error', async () => {
    const answer = { ok: false, error: '邀请码冲突', code: 'dup' };
    fakePlatform({ status: 200, body: answer }, { status: 200, body: { ok: false } });
    await expect(platform.createEnterprise(NEW_ENTERPRISE)).resolves.toEqual(noCode('邀请码冲突'));
    await expect(tenant.getTenantEnterprise()).resolves.toEqual({ ok: false, enterprise: null });
  });

  it.each([
    [{ ok: true, items: [{ id: 'ent_a' }] }, true, 1],
    [{ items: [{ id: 'ent_a' }] }, false, 1],
    [{ ok: 'false', items: [{ id: 'ent_a' }] }, false, 1],
    [{ ok: true, items: null }, false, 0],
  ])('lists with ok only when true and a list of items: %j', async (body, ok, count) => {
    fakePlatform({ status: 200, body }, { status: 200, body }, { status: 200, body });
    for (const list of [platform.listAllEnterprises, platform.listAllUsers, tenant.listTenantUsers]) {
      const answer = await list();
      expect(answer.ok).toBe(ok);
      expect(answer.items).toHaveLength(count);
    }
  });
});

describe('administration answers that are not what they should be', () => {
  it.each([
    [
      'ok as the text "false"',
      { ok: 'false', invite_code: 'INV1' },
      { ok: false, error: '', invite_code: 'INV1' },
    ],
    ['ok as the text "true"', { ok: 'true' }, { ok: false, error: '', invite_code: '' }],
    ['no ok at all', { invite_code: 'INV1' }, { ok: false, error: '', invite_code: 'INV1' }],
    [
      'objects for the code and the error',
      { ok: false, error: { message: 'x', toString: 'toString' }, invite_code: { code: 1 } },
      { ok: false, error: '', invite_code: '' },
    ],
    ['a list for a body', [{ ok: true }], { ok: false, error: '', invite_code: '' }],
    ['a number for the code', { ok: true, invite_code: 2026 }, { ok: true, error: '', invite_code: '2026' }],
  ])('an invite answer with %s', async (_case, body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(platform.rotateEnterpriseInvite('ent_a')).resolves.toEqual(expected);
  });

  it('takes an HTML page in a 200 answer for a failure, not for an empty success', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => new Response('<!DOCTYPE html><h1>502 Bad Gateway</h1>', { status: 200 })),
    );
    await expect(tenant.rotateTenantInvite()).resolves.toEqual(noCode('平台应答无法读取（HTTP 200）'));
    await expect(platform.listAllUsers()).resolves.toEqual({ ok: false, items: [] });
    await expect(platform.getPlatformOverview()).resolves.toMatchObject({ ok: false });
  });

  it.each([
    ['a text "false"', { ok: 'false' }, false],
    ['a 1', { ok: 1 }, true],
    ['true', { ok: true }, true],
  ])('counts an action answered with ok as %s as done=%j', async (_case, body, done) => {
    fakePlatform({ status: 200, body }, { status: 200, body });
    await expect(platform.setUserActive('u1', false)).resolves.toMatchObject({ ok: done });
    await expect(tenant.setTenantUserActive('u1', false)).resolves.toMatchObject({ ok: done });
  });

  it('reads the rows of the lists: null items, wrong types, prototype names', async () => {
    const users = [
      null,
      { user_id: 7, display_name: { text: '对象' }, phone: ['1'], role: 'constructor', active: 'no' },
      { user_id: '__proto__', display_name: 'toString', role: 'tenant_admin', active: 0, tenant_id: null },
    ];
    fakePlatform(
      { status: 200, body: { ok: true, items: users } },
      { status: 200, body: { ok: true, items: users } },
    );
    const platformUsers = (await platform.listAllUsers()).items;
    expect(platformUsers).toEqual([
      {
        user_id: '7',
        display_name: '',
        phone: '',
        department: '',
        role: 'member',
        tenant_id: '',
        active: true,
      },
      {
        user_id: '__proto__',
        display_name: 'toString',
        phone: '',
        department: '',
        role: 'tenant_admin',
        tenant_id: '',
        active: 0,
      },
    ]);
    expect((await tenant.listTenantUsers()).items.map((user) => user.active)).toEqual([null, 0]);
  });

  it('reads enterprises with texts for texts and a count for the head count', async () => {
    const items = [{ id: ['ent_a'], name: 5, employee_count: '12', invite_code: null, active: 'false' }, 'x'];
    fakePlatform({ status: 200, body: { ok: true, items } });
    expect((await platform.listAllEnterprises()).items).toEqual([
      { id: '', name: '5', industry: '', size: '', employee_count: undefined, invite_code: '', active: true },
    ]);
  });

  it.each([
    [
      'figures of the wrong type',
      {
        enterprises: '4',
        employees: 9,
        tenant_admin_count: null,
        usage: { total_tokens: 'x', by_tenant: {} },
      },
      { ok: true, enterprises: undefined, employees: 9, tenant_admin_count: undefined },
      { total_llm_calls: undefined, total_tokens: undefined, est_cost_cny: undefined, by_tenant: [] },
    ],
    [
      'usage of the wrong kind',
      { ok: true, enterprises: 1, usage: [] },
      { ok: true, enterprises: 1 },
      undefined,
    ],
    [
      'tenants with null items and object ids',
      { usage: { total_tokens: 10, est_cost_cny: 0.5, by_tenant: [null, { tenant_id: {}, tokens: '3' }] } },
      { ok: true },
      { total_tokens: 10, est_cost_cny: 0.5, by_tenant: [{ tenant_id: '', tokens: undefined }] },
    ],
  ])('reads an overview with %s', async (_case, body, figures, usage) => {
    fakePlatform({ status: 200, body });
    const overview = await platform.getPlatformOverview();
    expect(overview).toMatchObject(figures);
    expect(overview.usage).toEqual(usage === undefined ? undefined : expect.objectContaining(usage));
  });

  it.each([
    [{ ok: true, enterprise: { id: 'e', name: { x: 1 }, invite_code: 7, employee_count: '3' } }, true],
    [{ ok: true, enterprise: 'ent_a' }, true],
    [{ enterprise: null }, false],
  ])('reads the own enterprise of %j', async (body, ok) => {
    fakePlatform({ status: 200, body });
    const answer = await tenant.getTenantEnterprise();
    expect(answer.ok).toBe(ok);
    if (typeof body.enterprise === 'object' && body.enterprise) {
      expect(answer.enterprise).toEqual({ id: 'e', name: '', invite_code: '7', employee_count: 0 });
    } else {
      expect(answer.enterprise).toBeNull();
    }
  });
});
