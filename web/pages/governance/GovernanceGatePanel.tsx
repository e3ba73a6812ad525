// The release gate: how the checks before each release went in this run.
import type { GateCheck, ReleaseGateReport } from '../../api/governance';
import { figureText, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { rateText } from './GovernanceFormat';
import { GovernancePanel } from './GovernancePanel';

const RECENT_ROWS = 5;

/** One check on one line: its time, its outcome and its reason, each cut to what fits. */
function GateCheckRow({ check }: { check: GateCheck }) {
  return (
    <div className="row gap-s" style={{ fontSize: 13 }} data-testid="gov-gate-check">
      <span className="dim cut" title={check.time} style={{ flex: 'none', maxWidth: '30%' }}>
        {cutText(check.time)}
      </span>
      {check.pass ? (
        <span style={{ color: 'var(--success)', flex: 'none' }}>通过</span>
      ) : (
        <span style={{ color: 'var(--danger)', flex: 'none' }}>未过</span>
      )}
      <span className="dim cut" title={check.reason}>
        {cutText(check.reason)}
      </span>
    </div>
  );
}

function GateFigures({ gate }: { gate: ReleaseGateReport }) {
  return (
    <>
      <div className="row gap-m" style={{ flexWrap: 'wrap', marginBottom: 8 }}>
        <div>
          <div className="dim" style={{ fontSize: 12 }}>
            通过率
          </div>
          <div style={{ fontSize: 26, fontWeight: 700 }}>{rateText(gate.pass_rate ?? undefined)}</div>
        </div>
        <span className="badge badge-info">共 {gate.total} 次</span>
        <span className="badge badge-success">通过 {figureText(gate.passed)}</span>
        <span className="badge badge-warn">未过 {figureText(gate.failed)}</span>
      </div>
      {gate.recent.length > 0 && (
        <>
          <div className="dim" style={{ fontSize: 12, marginBottom: 4 }}>
            最近检查
          </div>
          {gate.recent.slice(0, RECENT_ROWS).map((check, index) => (
            <GateCheckRow key={index} check={check} />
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
      {gate?.ok === false ? (
        <LoadFailedLine failed />
      ) : gate?.has_records && gate.total > 0 ? (
        <GateFigures gate={gate} />
      ) : (
        <p className="muted" style={{ margin: 0 }}>
          尚无记录{loading ? '，正在读取…' : '（本次运行还没有发布检查）'}。
        </p>
      )}
      {gate?.note && (
        <p className="dim" style={{ margin: '6px 0 0', fontSize: 12 }}>
          {cutText(gate.note)}
        </p>
      )}
    </GovernancePanel>
  );
}
