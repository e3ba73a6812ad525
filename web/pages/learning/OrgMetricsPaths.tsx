// The standard paths: how many were frozen, how often they were reused and their average quality.
import type { OrgMetrics } from '../../api/orgMetrics';
import { figureText } from '../../kit/LoadFailedLine';
import { percentText } from './learningText';
import { PanelTitle } from './PanelTitle';

/** Figures that are not known (no metrics, or left out of them) read "—", never 0. */
export function OrgMetricsPaths({ metrics }: { metrics: OrgMetrics | null }) {
  const paths = figureText(metrics?.standard_paths);
  const reuse = figureText(metrics?.standard_path_reuse);
  return (
    <section className="od-panel glass" data-testid="od-paths">
      <PanelTitle
        className="od-title"
        icon="Book"
        size={16}
        text="标准路径 · G2 正反馈"
        note="完工固化 → 同类推荐 → 复用回流"
      />
      <div className="row gap-s" style={{ alignItems: 'baseline' }}>
        <span className="od-iq-value">{paths}</span>
        <span className="muted">条标准路径</span>
      </div>
      <div>{`已固化 ${paths} 条标准路径，累计复用 ${reuse} 次。`}</div>
      <span className="badge badge-success" style={{ alignSelf: 'flex-start' }}>
        {`平均质量 ${percentText(metrics?.standard_path_avg_quality)}`}
      </span>
    </section>
  );
}
