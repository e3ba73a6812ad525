// The release gate: how the checks before each release went in this run.
import type { ReleaseGateReport } from '../../api/governance';
import { rateText } from './GovernanceFormat';
import { GovernancePanel } from './GovernancePanel';

const RECENT_ROWS = 5;

function GateFigures({ gate }: { gate: ReleaseGateReport }) {
  const recent = gate.recent ?? [];
  return (
    <>
      <div className="row gap-m" style={{ flexWrap: 'wrap', marginBottom: 8 }}>
        <div>
          <div className="dim" style={{ fontSize: 12 }}>
            通过率
          </div>
          <div style={{ fontSize: 26, fontWeight: 700 }}>
            {gate.pass_rate === null ? '—' : rateText(gate.pass_rate)}
          </div>
        </div>
        <span className="badge badge-info">共 {gate.total} 次</span>
        <span className="badge badge-success">通过 {gate.passed}</span>
        <span className="badge badge-warn">未过 {gate.failed}</span>
      </div>
      {recent.length > 0 && (
        <>
          <div className="dim" style={{ fontSize: 12, marginBottom: 4 }}>
            最近检查
          </div>
          {recent.slice(0, RECENT_ROWS).map((check, index) => (
            <div key={index} className="row gap-s" style={{ fontSize: 13 }} data-testid="gov-gate-check">
              <span className="dim">{check.time}</span>
              {check.pass ? (
                <span style={{ color: 'var(--success)' }}>通过</span>
              ) : (
                <span style={{ color: 'var(--danger)' }}>未过</span>
              )}
              <span className="dim">{check.reason}</span>
            </div>
          ))}
        </>
      )}
    </>
  );
}

export function GovernanceGatePanel({ gate, loading }: { gate: ReleaseGateReport | null; loading: boolean }) {
  return (
    <GovernancePanel
      testId="gov-gate"
      icon="Check"
      title="发布门禁"
      description="每次发布前机器先过一遍检查；统计只记在本次运行里，重启后会清空。"
    >
      {gate?.has_records && gate.total > 0 ? (
        <GateFigures gate={gate} />
      ) : (
        <p className="muted" style={{ margin: 0 }}>
          尚无记录{loading ? '，正在读取…' : '（本次运行还没有发布检查）'}。
        </p>
      )}
      {gate?.note && (
        <p className="dim" style={{ margin: '6px 0 0', fontSize: 12 }}>
          {gate.note}
        </p>
      )}
    </GovernancePanel>
  );
}
