import type { TenantUser } from '../../api/tenantAdmin';

/** A user's role as both consoles show it. */
export function RoleBadge({ role }: { role: TenantUser['role'] | string }) {
  if (role === 'platform_admin') return <span className="badge badge-info">平台超管</span>;
  if (role === 'tenant_admin') return <span className="badge badge-warn">企业管理员</span>;
  return <span className="badge">普通成员</span>;
}
