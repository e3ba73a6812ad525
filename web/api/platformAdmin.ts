// The platform administrator's console: every enterprise, every user and the platform overview.
// Answers are read here: texts, finite numbers and flags, never the platform's raw values. No
// operation raises.
import { enc, fieldsOf, shapeOfLoad, withFallback } from './conventions';
import {
  accessFlagOf,
  adminAction,
  adminList,
  inviteCodeAction,
  USER_FIELDS,
  type UserRole,
} from './adminRequests';
import { fetchApi } from './request';
import { isNumber, isPlainObject, numberOf, shapeOf, shapesOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface ManagedEnterprise {
  id: string;
  name: string;
  industry: string;
  size: string;
  /** Absent when the platform left it out: unknown, not 0. */
  employee_count?: number;
  invite_code: string;
  active: boolean;
}

export interface ManagedUser {
  user_id: string;
  display_name: string;
  phone: string;
  tenant_id: string;
  department: string;
  role: UserRole;
  /** A falsy value, such as 0, means disabled. */
  active: boolean | number;
}

export interface TenantTokens {
  tenant_id: string;
  /** Absent when the platform left it out: unknown, not 0. */
  tokens?: number;
}

/** A figure the answer does not give as a number is absent. */
export interface PlatformUsage {
  total_llm_calls?: number;
  total_tokens?: number;
  est_cost_cny?: number;
  by_tenant: TenantTokens[];
}

/** `ok` false: the overview could not be had, and its counts are no figures. */
export interface PlatformOverview {
  ok: boolean;
  enterprises?: number;
  employees?: number;
  tenant_admin_count?: number;
  usage?: PlatformUsage;
}

export interface NewEnterprise {
  id: string;
  name: string;
  short: string;
  industry: string;
  size: string;
}

const readEnterprises = (items: unknown): ManagedEnterprise[] =>
  shapesOf(items, {
    id: idOf,
    name: textOf,
    industry: textOf,
    size: textOf,
    employee_count: numberOf,
    invite_code: textOf,
    active: (active) => Boolean(active),
  });

/** A user without a flag, or with one of another type, counts as active, as for an absent flag. */
const readUsers = (items: unknown): ManagedUser[] =>
  shapesOf(items, { ...USER_FIELDS, tenant_id: idOf, active: (active) => accessFlagOf(active) ?? true });

const readUsage = (usage: unknown): PlatformUsage | undefined =>
  isPlainObject(usage)
    ? shapeOf(usage, {
        total_llm_calls: numberOf,
        total_tokens: numberOf,
        est_cost_cny: numberOf,
        by_tenant: (rows) => shapesOf(rows, { tenant_id: idOf, tokens: numberOf }),
      })
    : undefined;

function readPlatformOverview(body: unknown): PlatformOverview {
  return shapeOfLoad(
    body,
    {
      enterprises: numberOf,
      employees: numberOf,
      tenant_admin_count: numberOf,
      usage: readUsage,
    },
    {
      ...fieldsOf(isNumber, 'enterprises', 'employees', 'tenant_admin_count'),
      usage: isPlainObject,
    },
  );
}

const ADMIN = '/api/v1/vra/admin';
const enterprisePath = (enterpriseId: string) => `${ADMIN}/enterprises/${enc(enterpriseId)}`;
const userPath = (userId: string) => `${ADMIN}/users/${enc(userId)}`;

export function getPlatformOverview(signal?: AbortSignal): Promise<PlatformOverview> {
  return withFallback(
    async () => readPlatformOverview(await fetchApi(`${ADMIN}/overview`, { signal })),
    () => ({ ok: false, enterprises: 0, employees: 0, tenant_admin_count: 0 }),
  );
}

export const listAllEnterprises = (signal?: AbortSignal) =>
  adminList(`${ADMIN}/enterprises`, readEnterprises, signal);

export const createEnterprise = ({ id, name, short, industry, size }: NewEnterprise) =>
  inviteCodeAction('POST', `${ADMIN}/enterprises`, { id, name, short, industry, size });

export const setEnterpriseActive = (enterpriseId: string, active: boolean) =>
  adminAction('PATCH', enterprisePath(enterpriseId), { active });

export const rotateEnterpriseInvite = (enterpriseId: string) =>
  inviteCodeAction('POST', `${enterprisePath(enterpriseId)}/rotate-invite`);

export const listAllUsers = (signal?: AbortSignal) => adminList(`${ADMIN}/users`, readUsers, signal);

export const setUserRole = (userId: string, role: 'member' | 'tenant_admin') =>
  adminAction('POST', `${userPath(userId)}/role`, { role });

export const setUserActive = (userId: string, active: boolean) =>
  adminAction('POST', `${userPath(userId)}/active`, { active });

/** A soft delete: the platform keeps the user's data. */
export const deleteUser = (userId: string) => adminAction('DELETE', userPath(userId));
