// The enterprise administrator's departments, identified by name. Renaming and deleting report the
// refusal's HTTP status and the platform's error code ("department_in_use" while members remain).
import { enc, errorMessage, itemsOrEmpty, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi, fetchApiResult, type RequestOptions } from './request';

const DEPARTMENTS = '/api/v1/vra/admin/me/departments';

export type DepartmentResult = { ok: true } | { ok: false; error: string; code?: string };

export function listTenantDepartments(): Promise<{ ok: boolean; items: string[] }> {
  return withFallback(
    async () => {
      const body = await fetchApi(DEPARTMENTS);
      return { ok: okOnlyWhenTrue(body), items: itemsOrEmpty(body) as string[] };
    },
    () => ({ ok: false, items: [] }),
  );
}

async function changeDepartment(
  names: string[],
  path: string,
  options: RequestOptions,
): Promise<DepartmentResult> {
  if (names.some((name) => !name)) return { ok: false, error: '部门名称不能为空' };
  return withFallback<DepartmentResult>(
    async () => {
      const { ok, status, data } = await fetchApiResult<Record<string, unknown>>(path, options);
      if (ok && data.ok !== false) return { ok: true };
      const error = String(data.error || `HTTP ${status}`);
      return data.code ? { ok: false, error, code: String(data.code) } : { ok: false, error };
    },
    (error) => ({ ok: false, error: errorMessage(error) }),
  );
}

export function renameTenantDepartment(oldName: string, newName: string): Promise<DepartmentResult> {
  const [from, to] = [oldName.trim(), newName.trim()];
  return changeDepartment([from, to], `${DEPARTMENTS}/${enc(from)}`, {
    method: 'PUT',
    body: jsonBody({ name: to }),
  });
}

export function deleteTenantDepartment(name: string): Promise<DepartmentResult> {
  const trimmed = name.trim();
  return changeDepartment([trimmed], `${DEPARTMENTS}/${enc(trimmed)}`, { method: 'DELETE' });
}
