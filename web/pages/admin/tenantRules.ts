// Pure rules of the enterprise administrator console.
import type { TenantEnterprise, TenantUser } from '../../api/tenantAdmin';

/** Absent or null counts as active; otherwise the truth of the flag (0 or false: disabled). */
export const isTenantUserActive = (user: Pick<TenantUser, 'active'>): boolean =>
  user.active === undefined || user.active === null || Boolean(user.active);

/** The verb of the button that flips the flag. */
export const activeToggleLabel = (active: boolean) => (active ? '停用' : '启用');

export const activeStatusLabel = (active: boolean) => (active ? '正常' : '已停用');

/**
 * The enterprise's own count when it is positive, else the number of listed users; none when the
 * list is unknown too (not answered yet, or could not be had).
 */
export function tenantEmployeeCount(
  enterprise: TenantEnterprise | null | undefined,
  users: unknown[],
  usersUnknown = false,
): number | undefined {
  const count = enterprise?.employee_count;
  if (typeof count === 'number' && count > 0) return count;
  return usersUnknown ? undefined : users.length;
}

/**
 * The choices of a user's department dropdown: the list in its order, with the user's own
 * department first when the list lacks it (the empty entry for a user without one).
 */
export function departmentOptions(departments: string[], current: string): string[] {
  return departments.includes(current) ? departments : [current, ...departments];
}

/** Eleven digits beginning with 1. */
export const isMobilePhone = (phone: string) => /^1\d{10}$/.test(phone);

/** The first three and last four digits around "****". */
export const maskPhone = (phone: string) => `${phone.slice(0, 3)}****${phone.slice(-4)}`;
