// The organisation IQ section: the platform's IQ with its maturity, verdict, explanation and figures.
import type { OrgMaturity, OrgMetrics } from '../../api/orgMetrics';
import { Icons } from '../../kit/Icons';
import { ProgressBar } from '../../kit/ProgressBar';
import { LABEL_LIMIT, paragraphText } from './learningFormat';
import { figureText } from '../../kit/LoadFailedLine';
import { iqShares } from './orgMetricsFigures';
import { OneLine } from '../../kit/OneLine';
import { PanelTitle } from './PanelTitle';

/** The IQ reads "—" while it is loading, and when it could not be loaded or was not given. */
export function OrgMetricsIq(props: {
  metrics: OrgMetrics | null;
  maturity: OrgMaturity | null;
  loading: boolean;
  iq: number | undefined;
}) {
  const { metrics, maturity, loading, iq } = props;
  return (
    <section className="od-iq glass" data-testid="od-iq">
      <PanelTitle className="od-title" icon="Spark" size={17} text="本企业 · 组织智能指数" />
      <div className="od-iq-value" data-testid="od-iq-value">
        {figureText(iq)}
        <small>/100</small>
      </div>
      {metrics ? (
        <IqDetails metrics={metrics} maturity={maturity} iq={iq} />
      ) : (
        <p className="muted">{loading ? '正在加载组织度量…' : '本企业组织度量暂不可用'}</p>
      )}
    </section>
  );
}

function IqDetails({
  metrics,
  maturity,
  iq,
}: {
  metrics: OrgMetrics;
  maturity: OrgMaturity | null;
  /** None when the platform gave none: the bar then shows no progress, not 0. */
  iq: number | undefined;
}) {
  const shares = iqShares(metrics);
  return (
    <>
      <ProgressBar className="od-bar glass" progress={iq} />
      {maturity && (
        <div className="row gap-s" style={{ flexWrap: 'wrap' }}>
          {/* the pill cuts a long label on its one line instead of growing round */}
          <span className="od-maturity" style={{ maxWidth: '100%' }}>
            <OneLine limit={LABEL_LIMIT} text={`智能组织 ${maturity.level} · ${maturity.label}`} />
          </span>
          <span className="dim wrap-any">{paragraphText(maturity.next_hint)}</span>
        </div>
      )}
      <div className="wrap-any">{paragraphText(metrics.verdict)}</div>
      <div className="od-formula">
        {`置信度贡献 ${shares.confidence}/50`} + {`复用贡献 ${shares.reuse}/50`}{' '}
        <span className="dim">后端按经验置信度、复用与闭环加权聚合为 0-100 的组织资产指数</span>
      </div>
      <div className="od-iq-figures">
        <IqFigure icon={<Icons.Book size={16} />} value={metrics.experiences} label="正式经验数" />
        <IqFigure icon={<Icons.Refresh size={16} />} value={metrics.total_reuse} label="经验累计复用" />
        <IqFigure icon={<Icons.Clock size={16} />} value={metrics.candidates_pending} label="待审候选" />
      </div>
    </>
  );
}

function IqFigure({ icon, value, label }: { icon: JSX.Element; value: number | undefined; label: string }) {
  return (
    <div className="od-figure">
      {icon}
      <b>{figureText(value)}</b>
      <span>{label}</span>
    </div>
  );
}
