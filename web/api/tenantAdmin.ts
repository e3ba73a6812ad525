// The enterprise administrator's console over the own enterprise: its invite code, new departments
// and employees. No operation raises.
import { enc, withFallback } from './conventions';
import { adminAction, adminList, type ActionResult, type InviteCodeResult } from './adminRequests';
import { fetchApi } from './request';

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
  role: 'member' | 'tenant_admin' | 'platform_admin';
  /** Absent or null means active. */
  active?: boolean | number | null;
}

/** Optional fields that are absent stay out of the request. */
export interface Invitation {
  phone: string;
  department?: string;
  display_name?: string;
}

const ME = '/api/v1/vra/admin/me';
const userPath = (userId: string) => `${ME}/users/${enc(userId)}`;

export function getTenantEnterprise(): Promise<ActionResult & { enterprise?: TenantEnterprise }> {
  return withFallback(
    () => fetchApi(`${ME}/enterprise`),
    () => ({ ok: false }),
  );
}

export const rotateTenantInvite = () => adminAction<InviteCodeResult>('POST', `${ME}/rotate-invite`);

export const createTenantDepartment = (name: string) => adminAction('POST', `${ME}/departments`, { name });

export const listTenantUsers = () => adminList<TenantUser>(`${ME}/users`);

export const inviteTenantUser = ({ phone, department, display_name }: Invitation) =>
  adminAction('POST', `${ME}/users/invite`, { phone, department, display_name });

/** The empty text moves the user to no department. */
export const setTenantUserDepartment = (userId: string, department: string) =>
  adminAction('POST', `${userPath(userId)}/department`, { department });

export const setTenantUserActive = (userId: string, active: boolean) =>
  adminAction('POST', `${userPath(userId)}/active`, { active });

/** A soft delete: the platform keeps the user's data. */
export const removeTenantUser = (userId: string) => adminAction('DELETE', userPath(userId));
