// The enterprise administrator's departments, identified by name. Renaming and deleting report the
// refusal's HTTP status and the platform's error code ("department_in_use" while members remain).
import { enc, errorMessage, jsonBody, okUnlessFalse, withFallback } from './conventions';
import { adminList, type AdminList } from './adminRequests';
import { fetchApiResult, type RequestOptions } from './request';
import { optionalTextOf, recordOf, textOf, textsOf } from '../lib/readers';

const DEPARTMENTS = '/api/v1/vra/admin/me/departments';

export type DepartmentResult = { ok: true } | { ok: false; error: string; code?: string };

/** The department names; items that are no texts (or empty ones) are skipped. */
export const listTenantDepartments = (signal?: AbortSignal): Promise<AdminList<string>> =>
  adminList(DEPARTMENTS, textsOf, signal);

async function changeDepartment(
  names: string[],
  path: string,
  options: RequestOptions,
): Promise<DepartmentResult> {
  if (names.some((name) => !name)) return { ok: false, error: '部门名称不能为空' };
  return withFallback<DepartmentResult>(
    async () => {
      const { ok, status, data } = await fetchApiResult(path, options);
      if (ok && okUnlessFalse(data)) return { ok: true };
      const { error, code } = recordOf(data);
      const refusal = textOf(error, `HTTP ${status}`);
      const readCode = optionalTextOf(code);
      return readCode ? { ok: false, error: refusal, code: readCode } : { ok: false, error: refusal };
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
