// The memory center's overview figures: top experiences, the organisation IQ with its two shares
// and verdict, and the experience counts per visibility level.
import type { Experience, MemoryCandidate, MemoryStats } from '../../api/memory';
import type { OrgMetrics } from '../../api/orgMetrics';

/** The four data sets of the page; `stats` is null until a load has succeeded. */
export interface MemoryData {
  stats: MemoryStats | null;
  candidates: MemoryCandidate[];
  experiences: Experience[];
  metrics: OrgMetrics | null;
}

const TOP_EXPERIENCES = 5;
const REUSE_CAP = 100;

/** An experience without a reuse count ranks below every count, 0 included. */
const reuseRank = (experience: Experience): number => experience.reuse_count ?? -1;

/** The most reused experiences first; equal counts keep the served order. */
export const topExperiences = (experiences: Experience[]): Experience[] =>
  [...experiences].sort((a, b) => reuseRank(b) - reuseRank(a)).slice(0, TOP_EXPERIENCES);

export function verdictFor(iq: number): string {
  if (iq >= 75) return '组织智能已成形：经验被高频复用，知识正在沉淀为可度量的组织资产。';
  if (iq >= 40) return '组织智能成长中：经验库初具规模，复用正在加速，继续沉淀可抬升整体水位。';
  return '组织智能起步中：先从高频场景沉淀经验，让组织经验开始流转与复用。';
}

/** The platform's figures where it gives them, else the page's own formula. */
export function intelligenceOf({ stats, metrics }: Pick<MemoryData, 'stats' | 'metrics'>) {
  const confidenceShare = (metrics?.avg_confidence ?? stats?.avg_confidence ?? 0) * 50;
  const reuseShare = Math.min(metrics?.total_reuse ?? stats?.total_reuse ?? 0, REUSE_CAP) * 0.5;
  const iq = metrics?.org_iq ?? Math.round(confidenceShare + reuseShare);
  return { confidenceShare, reuseShare, iq, verdict: metrics?.verdict || verdictFor(iq) };
}

export function visibilityOf({ candidates, experiences, metrics }: Omit<MemoryData, 'stats'>) {
  const pending = candidates.filter((candidate) => candidate.status === 'pending');
  return {
    l1: metrics?.visibility.l1 ?? pending.length,
    l2: metrics?.visibility.l2 ?? new Set(pending.map((candidate) => candidate.department)).size,
    l3: metrics?.visibility.l3 ?? experiences.length,
  };
}
