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
import { Icons, type IconName } from '../../frame/Icons';
import { useTimedToast } from '../../frame/useTimedToast';
import { useApp } from '../../state/AppStore';
import { ExperienceLibraryTab } from './ExperienceLibraryTab';
import { ExperienceProposeModal } from './ExperienceProposeModal';
import { enterpriseShort } from './learningFormat';
import { readCandidates, readExperiences, readMemoryMetrics, readMemoryStats } from './memoryRecords';
import { MemoryOverviewTab } from './MemoryOverviewTab';
import { MemoryReviewTab, type ReviewCandidate } from './MemoryReviewTab';
import type { MemoryData } from './memoryOverviewFigures';
import { RecallTestTab } from './RecallTestTab';
import { usePageLoad } from './usePageLoad';

const TOAST_MS = 2200;

type Tab = 'overview' | 'review' | 'library' | 'recall';

const EMPTY: MemoryData = { stats: null, candidates: [], experiences: [], metrics: null };

/** The four data sets together; a failing metrics request only leaves the metrics absent. */
async function fetchMemory(): Promise<MemoryData> {
  const [stats, candidates, experiences, metrics] = await Promise.all([
    getMemoryStats(),
    listMemoryCandidates('pending'),
    listExperiences(),
    getOrgMetrics().catch(() => null),
  ]);
  return {
    stats: readMemoryStats(stats),
    candidates: readCandidates(candidates),
    experiences: readExperiences(experiences),
    metrics: readMemoryMetrics(metrics),
  };
}

export function MemoryCenterPage() {
  const { user } = useApp();
  const [tab, setTab] = useState<Tab>('overview');
  const [data, setData] = useState<MemoryData>(EMPTY);
  const [proposing, setProposing] = useState(false);
  const { toast, show } = useTimedToast(TOAST_MS);
  const underReview = useRef(new Set<string>());

  // Loads after overlapping reviews may answer out of order: the latest one wins.
  const { loading, load } = usePageLoad(fetchMemory, setData);

  // A second click on the same candidate while its review is on its way is ignored.
  const review: ReviewCandidate = useCallback(
    async (candidate, decision, note) => {
      if (underReview.current.has(candidate.id)) return;
      underReview.current.add(candidate.id);
      try {
        const answer = await reviewMemoryCandidate(candidate.id, decision, note);
        if (answer?.ok) {
          show(decision === 'approved' ? '已采纳，经验入库' : '已驳回');
          void load();
        } else {
          show('操作失败');
        }
      } catch {
        // A review that fails outright changes nothing on the page.
      } finally {
        underReview.current.delete(candidate.id);
      }
    },
    [show, load],
  );

  const proposalDone = (answer: ProposalAnswer) => {
    if (answer?.ok) {
      show('候选已提交，待审核');
      setProposing(false);
    } else {
      show(answer?.reason === 'injection' ? '内容含指令注入，已被安全门禁拦截' : '提交失败');
    }
  };

  const tabs: { key: Tab; icon: IconName; label: string }[] = [
    { key: 'overview', icon: 'Layers', label: '沉淀概览' },
    { key: 'review', icon: 'Check', label: `审核队列 (${data.candidates.length})` },
    { key: 'library', icon: 'Book', label: '经验库' },
    { key: 'recall', icon: 'Search', label: '召回测试' },
  ];

  return (
    <div className="memory-center">
      {toast && <div className="mc-toast glass">{toast}</div>}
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
