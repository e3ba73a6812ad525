import { describe, expect, it } from 'vitest';
import { deleteTenantDepartment, listTenantDepartments, renameTenantDepartment } from './departments';
import { fakePlatform } from './fakePlatform';

describe('department requests', () => {
  it.each([
    [
      'rename',
      () => renameTenantDepartment(' 研发/一#部 ', ' 研发部 '),
      'PUT',
      '/api/v1/vra/admin/me/departments/%E7%A0%94%E5%8F%91%2F%E4%B8%80%23%E9%83%A8',
      '{"name":"研发部"}',
    ],
    [
      'delete',
      () => deleteTenantDepartment(' a b '),
      'DELETE',
      '/api/v1/vra/admin/me/departments/a%20b',
      undefined,
    ],
    ['list', () => listTenantDepartments(), 'GET', '/api/v1/vra/admin/me/departments', undefined],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it.each([
    [
      '409 with the code',
      { status: 409, body: { ok: false, error: '部门仍有成员', code: 'department_in_use' } },
      { ok: false, error: '部门仍有成员', code: 'department_in_use' },
    ],
    ['409 with an empty body', { status: 409 }, { ok: false, error: 'HTTP 409' }],
    [
      '200 with ok false and no error',
      { status: 200, body: { ok: false } },
      { ok: false, error: 'HTTP 200' },
    ],
    ['200 without ok', { status: 200, body: {} }, { ok: true }],
    [
      '409 with an object error and code',
      { status: 409, body: { ok: false, error: { toString: 'toString' }, code: { id: 1 } } },
      { ok: false, error: 'HTTP 409' },
    ],
    ['200 with ok as the text "false"', { status: 200, body: { ok: 'false' } }, { ok: true }],
    [
      'a numeric code',
      { status: 409, body: { error: '冲突', code: 7 } },
      { ok: false, error: '冲突', code: '7' },
    ],
    ['no answer', 'network' as const, { ok: false, error: 'Failed to fetch' }],
  ])('answers %s', async (_name, answer, expected) => {
    fakePlatform(answer, answer);
    await expect(deleteTenantDepartment('研发部')).resolves.toEqual(expected);
    await expect(renameTenantDepartment('研发部', '产品部')).resolves.toEqual(expected);
  });

  it.each([
    [() => renameTenantDepartment('  ', 'x')],
    [() => renameTenantDepartment('x', ' ')],
    [() => deleteTenantDepartment('')],
  ])('refuses an empty name without a request', async (call) => {
    const { fetchMock } = fakePlatform();
    await expect(call()).resolves.toEqual({ ok: false, error: '部门名称不能为空' });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    [
      { status: 200, body: { ok: true, items: ['研发部'] } },
      { ok: true, items: ['研发部'] },
    ],
    [
      { status: 200, body: { items: ['研发部'] } },
      { ok: false, items: ['研发部'] },
    ],
    [{ status: 500 }, { ok: false, items: [] }],
    [
      { status: 200, body: { ok: true, items: [null, '研发部', {}, 3, '', '__proto__'] } },
      { ok: true, items: ['研发部', '3', '__proto__'] },
    ],
  ])('lists with ok only when true: %j', async (answer, expected) => {
    fakePlatform(answer);
    await expect(listTenantDepartments()).resolves.toEqual(expected);
  });
});
