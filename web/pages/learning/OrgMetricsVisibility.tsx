// The three visibility levels of experience with their real counts and shares.
import type { OrgMetrics } from '../../api/orgMetrics';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, figureText } from '../../kit/LoadFailedLine';
import { ProgressBar } from '../../kit/ProgressBar';
import { visibilityShares } from './orgMetricsFigures';
import { VISIBILITY_LEVELS } from './orgMetricsTables';
import { PanelTitle } from './PanelTitle';

const BAR_FILL = { l1: '#4f8dff', l2: '#7b5cff', l3: 'var(--brand-grad)' };

/** Counts and shares that are not known (no metrics, or a count left out) read "—". */
export function OrgMetricsVisibility({ metrics }: { metrics: OrgMetrics | null }) {
  const shares = visibilityShares(metrics);
  return (
    <section className="od-panel glass">
      <PanelTitle
        className="od-title"
        icon="Layers"
        size={16}
        text="本企业 · 越用越聪明的三层可见性"
        note="经验按组织层级递进共享，数字为真实计数"
      />
      <div className="od-levels">
        {VISIBILITY_LEVELS.map((level) => {
          const Icon = Icons[level.icon];
          const { count, share } = shares[level.key];
          return (
            <div key={level.key} className="od-level" data-testid={`od-level-${level.key}`}>
              <span className={`od-level-tag level-${level.key}`}>{level.tag}</span>
              <div className="row gap-s">
                <Icon size={17} />
                <b>{level.name}</b>
                <span className="dim">{level.scope}</span>
              </div>
              <div className="dim">{level.description}</div>
              <div>
                {`已沉淀 ${figureText(count)} 条 `}
                <span className="dim">{`· 占比 ${share === undefined ? FIGURE_UNAVAILABLE : `${share}%`}`}</span>
              </div>
              <ProgressBar className="od-bar od-bar-thin glass" progress={share} fill={BAR_FILL[level.key]} />
            </div>
          );
        })}
      </div>
    </section>
  );
}
