// The local requirement workflow: its figures now, and this review round against the one before.
import type { Workflow } from '../../state/workflow';
import { computeWorkflowMetrics } from '../../state/workflowMetrics';
import { computeCycleTrend, countText, isConverging, pointText, type CycleStat } from './orgMetricsFigures';
import { percentText } from './learningText';
import { PanelTitle } from './PanelTitle';

export function OrgMetricsTrend({ wf }: { wf: Workflow }) {
  const metrics = computeWorkflowMetrics(wf);
  const { current, previous, delta } = computeCycleTrend(wf.reviews);
  return (
    <section className="od-panel glass" data-testid="od-trend">
      <PanelTitle
        className="od-title"
        icon="Refresh"
        size={16}
        text="本地工作流 · 本轮 vs 上轮"
        note="用一次通过率与驳回减少衡量，而非个人产出量"
      />
      <div className="od-strip">
        <span>{`第 ${metrics.cycle} 轮`}</span>
        <span>{`一次通过率 ${percentText(metrics.firstPassRate)}`}</span>
        <span>{`闭环率 ${percentText(metrics.loopClosureRate)}`}</span>
        <span>{metrics.verdict}</span>
      </div>
      {current && previous && delta ? (
        <>
          <table className="od-trend">
            <thead>
              <tr>
                <th>轮次</th>
                <th>一次通过率</th>
                <th>驳回</th>
                <th>趋势</th>
              </tr>
            </thead>
            <tbody>
              <TrendRow label="上轮" stat={previous} muted />
              <TrendRow label="本轮" stat={current} />
            </tbody>
          </table>
          <div className="row gap-m" style={{ flexWrap: 'wrap', fontSize: 13 }} data-testid="od-trend-delta">
            <span className={delta.firstPassRate >= 0 ? 'od-up' : 'od-down'}>
              {`${delta.firstPassRate >= 0 ? '↑' : '↓'} 一次通过率 ${pointText(delta.firstPassRate)}`}
            </span>
            <span className={delta.rejectCount <= 0 ? 'od-up' : 'od-down'}>
              {`${delta.rejectCount <= 0 ? '↓' : '↑'} 驳回 ${countText(delta.rejectCount)}`}
            </span>
            <span className="dim">
              {isConverging(delta) ? '本轮收敛：质量更稳、返工更少' : '本轮未收敛，建议回看审核意见'}
            </span>
          </div>
        </>
      ) : (
        <p className="muted">尚无上轮对比，完成一次驳回回炉后可看趋势</p>
      )}
    </section>
  );
}

function reworkText(stat: CycleStat): string {
  if (stat.total === 0) return '无审核';
  return stat.rejectCount > 0 ? '有返工' : '零返工';
}

function TrendRow({ label, stat, muted }: { label: string; stat: CycleStat; muted?: boolean }) {
  return (
    <tr className={muted ? 'muted-row' : undefined}>
      <td>
        {label} <small className="dim">{`第 ${stat.cycle} 轮`}</small>
      </td>
      <td>
        {percentText(stat.firstPassRate)}{' '}
        <small className="dim">{`(${stat.acceptCount}/${stat.total})`}</small>
      </td>
      <td>{`${stat.rejectCount} 次`}</td>
      <td className="dim">{reworkText(stat)}</td>
    </tr>
  );
}
