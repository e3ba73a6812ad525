// The enterprise administrator's console over the own enterprise: its invite code, new departments
// and employees. Answers are read here; no operation raises.
import { enc, okOnlyWhenTrue, withFallback } from './conventions';
import {
  accessFlagOf,
  adminAction,
  adminList,
  inviteCodeAction,
  USER_FIELDS,
  type UserRole,
} from './adminRequests';
import { fetchApi } from './request';
import { countOf, isPlainObject, recordOf, shapeOf, shapesOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface TenantEnterprise {
  id: string;
  name: string;
  invite_code: string;
  employee_count: number;
}

export interface TenantUser {
  user_id: string;
  display_name: string;
  phone: string;
  department: string;
  role: UserRole;
  /** Absent or null means active. */
  active?: boolean | number | null;
}

/** Optional fields that are absent stay out of the request. */
export interface Invitation {
  phone: string;
  department?: string;
  display_name?: string;
}

/** `enterprise` is null when the answer holds none that reads. */
export interface TenantEnterpriseAnswer {
  ok: boolean;
  enterprise: TenantEnterprise | null;
}

const readEnterprise = (enterprise: unknown): TenantEnterprise | null =>
  isPlainObject(enterprise)
    ? shapeOf(enterprise, { id: idOf, name: textOf, invite_code: textOf, employee_count: countOf })
    : null;

const readUsers = (items: unknown): TenantUser[] =>
  shapesOf(items, { ...USER_FIELDS, active: (active) => accessFlagOf(active) ?? null });

const ME = '/api/v1/vra/admin/me';
const userPath = (userId: string) => `${ME}/users/${enc(userId)}`;

export function getTenantEnterprise(signal?: AbortSignal): Promise<TenantEnterpriseAnswer> {
  return withFallback(
    async () => {
      const body = recordOf(await fetchApi(`${ME}/enterprise`, { signal }));
      return { ok: okOnlyWhenTrue(body), enterprise: readEnterprise(body.enterprise) };
    },
    () => ({ ok: false, enterprise: null }),
  );
}

export const rotateTenantInvite = () => inviteCodeAction('POST', `${ME}/rotate-invite`);

export const createTenantDepartment = (name: string) => adminAction('POST', `${ME}/departments`, { name });

export const listTenantUsers = (signal?: AbortSignal) => adminList(`${ME}/users`, readUsers, signal);

export const inviteTenantUser = ({ phone, department, display_name }: Invitation) =>
  adminAction('POST', `${ME}/users/invite`, { phone, department, display_name });

/** The empty text moves the user to no department. */
export const setTenantUserDepartment = (userId: string, department: string) =>
  adminAction('POST', `${userPath(userId)}/department`, { department });

export const setTenantUserActive = (userId: string, active: boolean) =>
  adminAction('POST', `${userPath(userId)}/active`, { active });

/** A soft delete: the platform keeps the user's data. */
export const removeTenantUser = (userId: string) => adminAction('DELETE', userPath(userId));
