// The enterprise's experience memory: what has been distilled and reused, the review queue of
// AI-made candidates, the experience library, a recall test and the proposal of new experiences.
import { useCallback, useRef, useState } from 'react';
import {
  getMemoryStats,
  listExperiences,
  listMemoryCandidates,
  reviewMemoryCandidate,
  type ProposalAnswer,
} from '../../api/memory';
import { getOrgMetrics } from '../../api/orgMetrics';
import { Icons, type IconName } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { useTimedToast } from '../../kit/useTimedToast';
import { useApp } from '../../state/AppStore';
import { ExperienceLibraryTab } from './ExperienceLibraryTab';
import { ExperienceProposeModal } from './ExperienceProposeModal';
import { LearningToast } from './LearningToast';
import { enterpriseShort } from './learningFormat';
import { MemoryOverviewTab } from './MemoryOverviewTab';
import { MemoryReviewTab, type ReviewCandidate } from './MemoryReviewTab';
import type { MemoryData } from './memoryOverviewFigures';
import { RecallTestTab } from './RecallTestTab';
import { usePageLoad } from './usePageLoad';

const TOAST_MS = 2200;

type Tab = 'overview' | 'review' | 'library' | 'recall';

const EMPTY: MemoryData = { stats: null, candidates: [], experiences: [], metrics: null };

/** The four data sets together; a failing metrics request only leaves the metrics absent. */
async function fetchMemory(signal: AbortSignal): Promise<MemoryData> {
  const [stats, candidates, experiences, metrics] = await Promise.all([
    getMemoryStats(signal),
    listMemoryCandidates('pending', signal),
    listExperiences(signal),
    getOrgMetrics(signal).catch(() => null),
  ]);
  return { stats, candidates, experiences, metrics };
}

export function MemoryCenterPage() {
  const { user } = useApp();
  const [tab, setTab] = useState<Tab>('overview');
  const [data, setData] = useState<MemoryData>(EMPTY);
  const [proposing, setProposing] = useState(false);
  const { toast, show } = useTimedToast(TOAST_MS);
  const underReview = useRef(new Set<string>());

  // Loads after overlapping reviews may answer out of order: the latest one wins.
  const { loading, failed, load } = usePageLoad(fetchMemory, setData);

  // A second click on the same candidate while its review is on its way is ignored. A review that
  // fails outright says so like one the platform refused.
  const review: ReviewCandidate = useCallback(
    async (candidate, decision, note) => {
      if (underReview.current.has(candidate.id)) return;
      underReview.current.add(candidate.id);
      let ok = false;
      try {
        ok = (await reviewMemoryCandidate(candidate.id, decision, note)).ok;
      } catch {
        // Told below, as a refusal.
      } finally {
        underReview.current.delete(candidate.id);
      }
      if (!ok) {
        show('操作失败');
        return;
      }
      show(decision === 'approved' ? '已采纳，经验入库' : '已驳回');
      void load();
    },
    [show, load],
  );

  const proposalDone = (answer: ProposalAnswer) => {
    if (answer.ok) {
      show('候选已提交，待审核');
      setProposing(false);
    } else {
      show(answer.reason === 'injection' ? '内容含指令注入，已被安全门禁拦截' : '提交失败');
    }
  };

  const tabs: { key: Tab; icon: IconName; label: string }[] = [
    { key: 'overview', icon: 'Layers', label: '沉淀概览' },
    {
      key: 'review',
      icon: 'Check',
      label: `审核队列 (${data.stats ? data.candidates.length : FIGURE_UNAVAILABLE})`,
    },
    { key: 'library', icon: 'Book', label: '经验库' },
    { key: 'recall', icon: 'Search', label: '召回测试' },
  ];

  return (
    <div className="memory-center">
      <LearningToast family="mc" text={toast} />
      <div className="mc-head">
        <div>
          <h2>企业记忆中心</h2>
          <div className="dim">按「{enterpriseShort(user)}」沉淀经验 · 越用越好，越用越聪明</div>
        </div>
        <button type="button" className="btn btn-primary" onClick={() => setProposing(true)}>
          <Icons.Spark size={16} /> 沉淀经验
        </button>
      </div>
      <div className="mc-tabs" role="tablist">
        {tabs.map(({ key, icon, label }) => {
          const Icon = Icons[icon];
          return (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={tab === key}
              className={`mc-tab${tab === key ? ' on' : ''}`}
              onClick={() => setTab(key)}
            >
              <Icon size={16} /> {label}
            </button>
          );
        })}
      </div>
      {loading ? (
        <div className="mc-loading">
          <span className="spinner" /> 正在加载企业记忆…
        </div>
      ) : (
        <>
          <LoadFailedLine failed={failed && tab !== 'recall'} />
          {tab === 'overview' && <MemoryOverviewTab {...data} />}
          {tab === 'review' && <MemoryReviewTab candidates={data.candidates} onReview={review} />}
          {tab === 'library' && <ExperienceLibraryTab experiences={data.experiences} />}
          {tab === 'recall' && <RecallTestTab />}
        </>
      )}
      {proposing && <ExperienceProposeModal onClose={() => setProposing(false)} onDone={proposalDone} />}
    </div>
  );
}
