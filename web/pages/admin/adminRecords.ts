// The consoles' enterprises, users and usage as the platform answers them, read for display: texts
// where texts are meant, figures as finite numbers, the access flags with the consoles' own rules.
import type { ManagedEnterprise, ManagedUser, PlatformOverview } from '../../api/platformAdmin';
import type { TenantEnterprise, TenantUser } from '../../api/tenantAdmin';
import { countOf, isPlainObject, numberOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

/** Every role other than the two administrator roles is a member's. */
const roleOf = (role: unknown): ManagedUser['role'] =>
  role === 'tenant_admin' || role === 'platform_admin' ? role : 'member';

/** A flag or a number as it came (0 and false disable); anything else is left out. */
const accessFlagOf = (active: unknown) =>
  typeof active === 'boolean' || typeof active === 'number' ? active : undefined;

const USER = { user_id: textOf, display_name: textOf, phone: textOf, department: textOf, role: roleOf };

export const readManagedEnterprises = (items: unknown): ManagedEnterprise[] =>
  shapesOf(items, {
    id: textOf,
    name: textOf,
    industry: textOf,
    size: textOf,
    employee_count: countOf,
    invite_code: textOf,
    active: (active) => Boolean(active),
  });

/** A user without a flag, or with one of another type, counts as active, as for an absent flag. */
export const readManagedUsers = (items: unknown): ManagedUser[] =>
  shapesOf(items, { ...USER, tenant_id: textOf, active: (active) => accessFlagOf(active) ?? true });

export const readTenantUsers = (items: unknown): TenantUser[] =>
  shapesOf(items, { ...USER, active: (active) => accessFlagOf(active) ?? null });

export const readTenantEnterprise = (enterprise: unknown): TenantEnterprise | null =>
  isPlainObject(enterprise)
    ? shapeOf(enterprise, { id: textOf, name: textOf, invite_code: textOf, employee_count: countOf })
    : null;

export const readPlatformOverview = (overview: unknown): PlatformOverview =>
  shapeOf(overview, {
    enterprises: countOf,
    employees: countOf,
    tenant_admin_count: countOf,
    usage: (usage) =>
      isPlainObject(usage)
        ? shapeOf(usage, {
            total_llm_calls: countOf,
            total_tokens: countOf,
            // Not a number when the platform sent none: the cost then reads as a dash.
            est_cost_cny: (cost) => numberOf(cost) ?? Number.NaN,
            by_tenant: (rows) => shapesOf(rows, { tenant_id: textOf, tokens: countOf }),
          })
        : undefined,
  });
