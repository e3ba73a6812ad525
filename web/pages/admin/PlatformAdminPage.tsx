// The platform administrator's page: overview figures, measured usage, and the enterprise and user
// tabs.
import { AdminHead } from './AdminHead';
import { PlatformEnterprisesTab } from './PlatformEnterprisesTab';
import { PlatformTiles, PlatformUsagePanel } from './PlatformFigures';
import { PlatformUsersTab } from './PlatformUsersTab';
import { usePlatformAdmin, type PlatformTab } from './usePlatformAdmin';

const TABS: [PlatformTab, string][] = [
  ['enterprises', '企业管理'],
  ['users', '用户与角色'],
];

export function PlatformAdminPage() {
  const admin = usePlatformAdmin();
  const { overview, enterprises, enterprisesFailed, loading, tab, message } = admin;
  return (
    <div className="admin-page">
      <AdminHead
        title="平台管理后台"
        subtitle="企业全生命周期 · 全局概览 · 跨租户用户与角色管理"
        message={message}
      />
      <PlatformTiles
        overview={overview}
        enterprises={enterprises}
        enterprisesFailed={enterprisesFailed}
        loading={loading}
      />
      {overview?.usage && <PlatformUsagePanel usage={overview.usage} />}
      <div className="tk-filters" style={{ marginBottom: 12 }}>
        {TABS.map(([key, label]) => (
          <button
            key={key}
            type="button"
            className={key === tab ? 'tk-filter on' : 'tk-filter'}
            onClick={() => admin.onTab(key)}
          >
            {label}
          </button>
        ))}
      </div>
      {tab === 'enterprises' ? <PlatformEnterprisesTab {...admin} /> : <PlatformUsersTab {...admin} />}
    </div>
  );
}
