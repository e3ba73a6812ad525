// The platform console's four count tiles and, when the overview carries it, the usage panel.
import { memo, useCallback } from 'react';
import type {
  ManagedEnterprise,
  PlatformOverview,
  PlatformUsage,
  TenantTokens,
} from '../../api/platformAdmin';
import { figureText } from '../../kit/LoadFailedLine';
import { ProgressBar } from '../../kit/ProgressBar';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { panelStyle, panelTitleStyle } from './adminStyles';
import { costText, isEnterpriseEnabled, tenantShare } from './platformRules';

function Tile({ label, value }: { label: string; value: number | string }) {
  return (
    <div className="glass" style={{ ...panelStyle, flex: 1, marginBottom: 0 }}>
      <div className="dim" style={{ fontSize: 12 }}>
        {label}
      </div>
      <div style={{ fontSize: 24, fontWeight: 700 }}>{value}</div>
    </div>
  );
}

/**
 * Drawn again only when the figures change: typing in the page's form leaves them alone. A count that
 * is not loaded yet, could not be had or is no number is a dash.
 */
export const PlatformTiles = memo(function PlatformTiles({
  overview,
  enterprises,
  enterprisesFailed,
  loading,
}: {
  overview: PlatformOverview | null;
  enterprises: ManagedEnterprise[];
  enterprisesFailed: boolean;
  loading: boolean;
}) {
  const known = overview?.ok ? overview : undefined;
  const activeTenants =
    enterprisesFailed || loading ? undefined : enterprises.filter(isEnterpriseEnabled).length;
  return (
    <div className="row gap-m" style={{ marginBottom: 16 }}>
      <Tile label="企业总数" value={figureText(known?.enterprises)} />
      <Tile label="员工总数" value={figureText(known?.employees)} />
      <Tile label="企业管理员" value={figureText(known?.tenant_admin_count)} />
      <Tile label="活跃租户" value={figureText(activeTenants)} />
    </div>
  );
});

/** A per-tenant line's usual height, its space above included. */
const SHARE_LINE_HEIGHT = 25;
const shareKey = (entry: TenantTokens, index: number) => `${index}:${entry.tenant_id}`;

const TenantShareLine = memo(function TenantShareLine({
  entry: { tenant_id, tokens },
  totalTokens,
}: {
  entry: TenantTokens;
  totalTokens: number | undefined;
}) {
  return (
    <div className="row gap-s" style={{ fontSize: 12, marginTop: 6 }}>
      <span
        className="dim"
        title={tenant_id}
        style={{
          width: 120,
          flex: 'none',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
        }}
      >
        {cutText(tenant_id)}
      </span>
      <ProgressBar
        className="tenant-share-bar"
        progress={tenantShare(tokens, totalTokens)}
        testId="tenant-share"
      />
      <span className="dim" style={{ width: 64, flex: 'none', textAlign: 'right' }}>
        {figureText(tokens)} tk
      </span>
    </div>
  );
});

/** Drawn again only when the usage changes. */
export const PlatformUsagePanel = memo(function PlatformUsagePanel({ usage }: { usage: PlatformUsage }) {
  const byTenant = usage.by_tenant;
  const totalTokens = usage.total_tokens;
  const renderLine = useCallback(
    (entry: TenantTokens) => <TenantShareLine entry={entry} totalTokens={totalTokens} />,
    [totalTokens],
  );
  return (
    <section className="glass" style={panelStyle} data-testid="platform-usage">
      <h3 style={panelTitleStyle}>平台用量（LLM 真实计量）</h3>
      <div className="row gap-l" style={{ marginBottom: byTenant.length ? 12 : 0 }}>
        {[
          ['调用次数', figureText(usage.total_llm_calls)],
          ['Token 总量', figureText(totalTokens)],
          ['估算费用', costText(usage.est_cost_cny)],
        ].map(([label, value]) => (
          <div key={label}>
            <div className="dim" style={{ fontSize: 12 }}>
              {label}
            </div>
            <b style={{ fontSize: 18 }}>{value}</b>
          </div>
        ))}
      </div>
      <WindowedList
        items={byTenant}
        itemKey={shareKey}
        rowHeight={SHARE_LINE_HEIGHT}
        renderItem={renderLine}
      />
    </section>
  );
});
