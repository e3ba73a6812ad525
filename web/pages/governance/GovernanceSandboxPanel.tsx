// What each sandbox tier may do.
import type { CSSProperties } from 'react';
import type { SandboxTier } from '../../api/governance';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { GovernancePanel } from './GovernancePanel';

const cell: CSSProperties = {
  padding: '8px 10px',
  textAlign: 'left',
  borderBottom: '1px solid var(--panel-border)',
};
const pill = (color: string, background: string): CSSProperties => ({
  flex: 'none',
  marginLeft: 6,
  padding: '1px 8px',
  borderRadius: 'var(--r-pill)',
  fontSize: 11,
  color,
  background,
});

/** The columns and their shares of the width: fixed, so that a long text is cut, not the table widened. */
const COLUMNS: [string, string][] = [
  ['档位', '30%'],
  ['能做什么', '42%'],
  ['联网', '16%'],
  ['人审', '12%'],
];

/** A cell of one line: a longer text ends in an ellipsis, the whole of it in the tooltip. */
function CutCell({ text }: { text: string }) {
  return (
    <td style={cell}>
      <div className="cut" title={text}>
        {cutText(text)}
      </div>
    </td>
  );
}

function TierRow({ tier }: { tier: SandboxTier }) {
  const marked = tier.is_default || tier.workspace_write;
  return (
    <tr data-testid="gov-tier" style={marked ? { background: 'var(--info-bg)' } : undefined}>
      <td style={cell}>
        <div className="row" style={{ minWidth: 0 }}>
          <b className="cut" title={tier.name} style={{ minWidth: 0 }}>
            {cutText(tier.name)}
          </b>
          {tier.is_default && <span style={pill('var(--info)', 'var(--info-bg)')}>当前默认</span>}
          {tier.workspace_write && (
            <span style={pill('var(--success)', 'var(--success-bg)')}>可写工作区</span>
          )}
        </div>
      </td>
      <CutCell text={tier.note ? `${tier.desc}（${tier.note}）` : tier.desc} />
      <CutCell text={tier.network} />
      <td style={cell}>{tier.human_review_required ? '必须' : '不需要'}</td>
    </tr>
  );
}

interface GovernanceSandboxPanelProps {
  tiers: SandboxTier[];
  /** The tiers' load failed: said as such, not as tiers that are unavailable. */
  failed: boolean;
  loading: boolean;
}

export function GovernanceSandboxPanel({ tiers, failed, loading }: GovernanceSandboxPanelProps) {
  return (
    <GovernancePanel
      testId="gov-sandbox"
      icon="Layers"
      title="沙箱档位说明"
      description="档位越高，能做的事情越多；写文件和联网都要经过人审，不会悄悄改动你的东西。"
    >
      {tiers.length > 0 ? (
        <table style={{ width: '100%', tableLayout: 'fixed', borderCollapse: 'collapse', fontSize: 13 }}>
          <thead>
            <tr className="dim">
              {COLUMNS.map(([header, width]) => (
                <th key={header} style={{ ...cell, width }}>
                  {header}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {tiers.map((tier, index) => (
              <TierRow key={`${index}:${tier.id}`} tier={tier} />
            ))}
          </tbody>
        </table>
      ) : failed ? (
        <LoadFailedLine failed />
      ) : (
        <p className="muted">{loading ? '正在读取档位说明…' : '档位说明暂不可用。'}</p>
      )}
    </GovernancePanel>
  );
}
