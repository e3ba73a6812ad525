// The three loop figures that tell whether the organisation gets better with use.
import type { LoopMetrics, LoopMetricsComparison } from '../../api/governance';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { plainText, rateText, trendLabel } from './GovernanceFormat';
import { GovernancePanel, GovernanceTile, tileRowStyle } from './GovernancePanel';

const small = { margin: '6px 0 0', fontSize: 12 };

/** Metrics that could not be had show dashes, not their fallback's zeros. */
function LoopFigures({ loop, comparison }: { loop: LoopMetrics; comparison: LoopMetricsComparison | null }) {
  // A comparison that failed to load compares nothing.
  const compared = comparison?.ok ? comparison : null;
  const { current, previous } = compared ?? {};
  const known = (value: number | undefined) => (loop.ok ? value : undefined);
  const trend = trendLabel(compared?.trend || loop.trend);
  return (
    <>
      <div style={tileRowStyle}>
        <GovernanceTile label="一次通过率">{rateText(known(loop.first_pass_rate))}</GovernanceTile>
        <GovernanceTile label="平均轮次">{plainText(known(loop.avg_cycles))}</GovernanceTile>
        <GovernanceTile label="资产复用次数">{plainText(known(loop.asset_reuse))}</GovernanceTile>
      </div>
      <div className="row gap-s" style={{ flexWrap: 'wrap' }}>
        <span className="badge badge-info" data-testid="gov-trend" title={trend}>
          趋势：{cutText(trend)}
        </span>
        {loop.window && (
          <span className="dim cut" title={loop.window}>
            {cutText(loop.window)}
          </span>
        )}
      </div>
      {loop.verdict && <p style={{ margin: '8px 0 0' }}>{cutText(loop.verdict)}</p>}
      {loop.honest_note && (
        <p className="dim" style={small}>
          {cutText(loop.honest_note)}
        </p>
      )}
      {current && previous && (
        <p className="dim" style={small}>
          对比上一轮：一次通过率 {rateText(previous.first_pass_rate)} → {rateText(current.first_pass_rate)}，
          平均轮次 {plainText(previous.avg_cycles)} → {plainText(current.avg_cycles)}。
        </p>
      )}
    </>
  );
}

export function GovernanceLoopPanel({
  loop,
  comparison,
}: {
  loop: LoopMetrics | null;
  comparison: LoopMetricsComparison | null;
}) {
  return (
    <GovernancePanel
      testId="gov-loop"
      icon="Refresh"
      title="可衡量 Loop"
      description="用三个数看组织有没有越用越顺：一次做对的比例、平均返工轮次、历史做法被复用次数。"
    >
      {loop ? (
        <LoopFigures loop={loop} comparison={comparison} />
      ) : (
        <p className="muted">正在读取 Loop 指标…</p>
      )}
      <LoadFailedLine failed={loop?.ok === false} />
    </GovernancePanel>
  );
}
