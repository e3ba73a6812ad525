import { describe, expect, it } from 'vitest';
import { fakePlatform } from './fakePlatform';
import * as platform from './platformAdmin';
import * as tenant from './tenantAdmin';

const ADMIN = '/api/v1/vra/admin';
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
      { enterprises: 0, employees: 0, tenant_admin_count: 0 },
      null,
    ],
    ['listAllEnterprises', () => platform.listAllEnterprises(), { ok: false, items: [] }, null],
    [
      'createEnterprise',
      () => platform.createEnterprise(NEW_ENTERPRISE),
      failed('无权操作'),
      failed('Failed to fetch'),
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
      failed('无权操作'),
      failed('Failed to fetch'),
    ],
    ['listAllUsers', () => platform.listAllUsers(), { ok: false, items: [] }, null],
    ['setUserRole', () => platform.setUserRole('u', 'member'), failed('无权操作'), failed('Failed to fetch')],
    ['setUserActive', () => platform.setUserActive('u', true), failed('无权操作'), failed('Failed to fetch')],
    ['deleteUser', () => platform.deleteUser('u'), failed('无权操作'), failed('Failed to fetch')],
    ['getTenantEnterprise', () => tenant.getTenantEnterprise(), { ok: false }, null],
    ['rotateTenantInvite', () => tenant.rotateTenantInvite(), failed('无权操作'), failed('Failed to fetch')],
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

  it('passes a 2xx refusal through with the platform error', async () => {
    const answer = { ok: false, error: '邀请码冲突', code: 'dup' };
    fakePlatform({ status: 200, body: answer }, { status: 200, body: { ok: false } });
    await expect(platform.createEnterprise(NEW_ENTERPRISE)).resolves.toEqual(answer);
    await expect(tenant.getTenantEnterprise()).resolves.toEqual({ ok: false });
  });

  it.each([
    [
      { ok: true, items: [{ id: 'ent_a' }] },
      { ok: true, items: [{ id: 'ent_a' }] },
    ],
    [{ items: [{ id: 'ent_a' }] }, { ok: false, items: [{ id: 'ent_a' }] }],
    [
      { ok: true, items: null },
      { ok: true, items: [] },
    ],
  ])('lists with ok only when true: %j', async (body, expected) => {
    fakePlatform({ status: 200, body }, { status: 200, body }, { status: 200, body });
    await expect(platform.listAllEnterprises()).resolves.toEqual(expected);
    await expect(platform.listAllUsers()).resolves.toEqual(expected);
    await expect(tenant.listTenantUsers()).resolves.toEqual(expected);
  });
});
