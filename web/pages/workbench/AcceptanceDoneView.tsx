import { Icons } from '../../kit/Icons';
import { cutText } from '../../lib/cutText';
import { wholePercentText } from '../../lib/figureText';
import { useApp } from '../../state/AppStore';
import { computeWorkflowMetrics, countDecisions } from '../../state/workflowMetrics';
import { verifyAcceptance } from './AcceptanceEvidence';
import { forgetLoop } from './AcceptanceLoopArchive';
import type { DecisionCard } from './decisionCard';
import { DemandStageNav } from '../stagenav/DemandStageNav';
import type { DemandStageKey } from '../stagenav/demandStages';
import { StandardPathCard } from './StandardPathCard';
import { useStandardPathFreeze } from './StandardPathFreeze';

export interface AcceptanceDoneViewProps {
  card: DecisionCard;
  showToast: (text: string) => void;
  onGoVisual: () => void;
  onSelectStage: (key: DemandStageKey) => void;
  /** "开启新项目": the page clears its turn counter, card, path matches and adopted path. */
  onNewProject: () => void;
}

const wholePercent = (rate: number): string => `${wholePercentText(rate)}%`;
const TREND = new Map<boolean | null, string>([
  [true, '收敛中'],
  [false, '波动'],
  [null, '—'],
]);

function Figure({ value, caption }: { value: number | string; caption: string }) {
  return (
    <div className="wb-figure">
      <b>{value}</b>
      <span>{caption}</span>
    </div>
  );
}

/** The finished workflow: its figures, the acceptance check, the standard-path offer, what next. */
export function AcceptanceDoneView({
  card,
  showToast,
  onGoVisual,
  onSelectStage,
  onNewProject,
}: AcceptanceDoneViewProps) {
  const { wf, chat, dispatch } = useApp();
  const { accepts, rejects } = countDecisions(wf.reviews);
  const metrics = computeWorkflowMetrics(wf);
  const check = verifyAcceptance(card.success, wf.reviews);
  const freeze = useStandardPathFreeze({ workflow: wf, chat, card });

  const startNewProject = () => {
    dispatch('RESET');
    onNewProject();
    forgetLoop();
    showToast('已开启新项目');
  };

  return (
    <div className="workbench">
      <DemandStageNav current="clarify" onSelect={onSelectStage} />
      <section className="wb-done glass">
        <Icons.Check size={48} />
        <h2>项目已全部完工</h2>
        <p className="muted">需求方案、解决方案、任务清单均经人工审核通过，执行核验完成，人工验收确认。</p>
        <div className="wb-figures">
          <Figure value={wf.cycle} caption="轮迭代" />
          <Figure value={accepts} caption="次审核通过" />
          <Figure value={rejects} caption="次驳回回炉" />
        </div>
      </section>
      <section className="wb-metrics glass" data-testid="org-metrics">
        <div className="row gap-s">
          <Icons.Target size={15} /> 组织级度量 <span className="dim">· 可衡量 + Looping = 持续进化</span>
        </div>
        <div className="wb-figures">
          <Figure value={wholePercent(metrics.firstPassRate)} caption="审核一次通过率" />
          <Figure value={wholePercent(metrics.loopClosureRate)} caption="Loop 闭环率" />
          <Figure value={metrics.reviewsTotal} caption="累计审核决策" />
          <Figure value={TREND.get(metrics.converging) ?? '—'} caption="迭代趋势" />
        </div>
        <div>{metrics.verdict}</div>
      </section>
      <section className="wb-verify glass" data-testid="acceptance-verification">
        <div className="row gap-s">
          <Icons.Check size={15} /> 验收判据核验 <span className="dim">· 先定义"什么叫好"，再逐条佐证</span>
        </div>
        <div>{check.summary}</div>
        {check.coverage.honest && (
          <ul>
            {check.criteria.map((criterion) => {
              const ok = check.evidence[criterion.id]?.ok === true;
              return (
                <li key={criterion.id} className={ok ? 'ok' : 'pending'}>
                  <span>{ok ? '✓' : '○'}</span>
                  <span className="wrap-any">{cutText(criterion.text)}</span>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      <StandardPathCard {...freeze} />
      <div className="wb-actions">
        <button type="button" className="btn" onClick={startNewProject}>
          <Icons.Refresh size={16} /> 开启新项目
        </button>
        <button type="button" className="btn btn-primary" onClick={onGoVisual}>
          查看执行可视化 <Icons.Arrow size={16} />
        </button>
      </div>
    </div>
  );
}
