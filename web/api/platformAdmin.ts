// The platform administrator's console: every enterprise, every user and the platform overview.
// No operation raises.
import { enc, withFallback } from './conventions';
import { adminAction, adminList, type InviteCodeResult } from './adminRequests';
import { fetchApi } from './request';

export interface ManagedEnterprise {
  id: string;
  name: string;
  industry: string;
  size: string;
  employee_count: number;
  invite_code: string;
  active: boolean;
}

export interface ManagedUser {
  user_id: string;
  display_name: string;
  phone: string;
  tenant_id: string;
  department: string;
  role: 'member' | 'tenant_admin' | 'platform_admin';
  /** A falsy value, such as 0, means disabled. */
  active: boolean | number;
}

export interface PlatformOverview {
  ok?: boolean;
  enterprises: number;
  employees: number;
  tenant_admin_count: number;
  usage?: {
    total_llm_calls: number;
    total_tokens: number;
    est_cost_cny: number;
    by_tenant: { tenant_id: string; tokens: number }[];
  };
}

export interface NewEnterprise {
  id: string;
  name: string;
  short: string;
  industry: string;
  size: string;
}

const ADMIN = '/api/v1/vra/admin';
const enterprisePath = (enterpriseId: string) => `${ADMIN}/enterprises/${enc(enterpriseId)}`;
const userPath = (userId: string) => `${ADMIN}/users/${enc(userId)}`;

export function getPlatformOverview(): Promise<PlatformOverview> {
  return withFallback(
    () => fetchApi<PlatformOverview>(`${ADMIN}/overview`),
    () => ({ enterprises: 0, employees: 0, tenant_admin_count: 0 }),
  );
}

export const listAllEnterprises = () => adminList<ManagedEnterprise>(`${ADMIN}/enterprises`);

export const createEnterprise = ({ id, name, short, industry, size }: NewEnterprise) =>
  adminAction<InviteCodeResult>('POST', `${ADMIN}/enterprises`, { id, name, short, industry, size });

export const setEnterpriseActive = (enterpriseId: string, active: boolean) =>
  adminAction('PATCH', enterprisePath(enterpriseId), { active });

export const rotateEnterpriseInvite = (enterpriseId: string) =>
  adminAction<InviteCodeResult>('POST', `${enterprisePath(enterpriseId)}/rotate-invite`);

export const listAllUsers = () => adminList<ManagedUser>(`${ADMIN}/users`);

export const setUserRole = (userId: string, role: 'member' | 'tenant_admin') =>
  adminAction('POST', `${userPath(userId)}/role`, { role });

export const setUserActive = (userId: string, active: boolean) =>
  adminAction('POST', `${userPath(userId)}/active`, { active });

/** A soft delete: the platform keeps the user's data. */
export const deleteUser = (userId: string) => adminAction('DELETE', userPath(userId));
