// The figures of the organisation metrics page: the IQ and its explanation, the visibility shares,
// the trend between the last two review rounds and the telemetry sent back to the central brain.
import type { OrgMetrics, TelemetryPayload, TelemetryReceipt } from '../../api/orgMetrics';
import { countDecisions, roundTo } from '../../state/workflowMetrics';
import type { Review } from '../../state/workflow';
import { countOf } from '../../lib/readers';
import { paragraphText } from './learningFormat';
import { clamp } from '../../lib/clamp';

export interface CycleStat {
  cycle: number;
  acceptCount: number;
  rejectCount: number;
  total: number;
  /** 0..1, 2 decimals */
  firstPassRate: number;
}

/** Absent fields: no reviews at all (all three) or only one round (`previous` and `delta`). */
export interface CycleTrend {
  current?: CycleStat;
  previous?: CycleStat;
  delta?: { firstPassRate: number; rejectCount: number };
}

type ReviewDecisionOf = Pick<Review, 'cycle' | 'decision'>;

const distinctCycles = (reviews: readonly ReviewDecisionOf[]): number[] =>
  [...new Set(reviews.map((review) => review.cycle))].sort((a, b) => b - a);

function cycleStat(reviews: readonly ReviewDecisionOf[], cycle: number): CycleStat {
  const { accepts, rejects } = countDecisions(reviews.filter((review) => review.cycle === cycle) as Review[]);
  const total = accepts + rejects;
  return {
    cycle,
    acceptCount: accepts,
    rejectCount: rejects,
    total,
    firstPassRate: total === 0 ? 0 : roundTo(accepts / total, 2),
  };
}

export function computeCycleTrend(reviews: readonly ReviewDecisionOf[]): CycleTrend {
  const [latest, before] = distinctCycles(reviews);
  if (latest === undefined) return {};
  const current = cycleStat(reviews, latest);
  if (before === undefined) return { current };
  const previous = cycleStat(reviews, before);
  return {
    current,
    previous,
    delta: {
      firstPassRate: roundTo(current.firstPassRate - previous.firstPassRate, 2),
      rejectCount: current.rejectCount - previous.rejectCount,
    },
  };
}

/** 0 without reviews, else the number of review rounds. */
export const countLoops = (reviews: readonly ReviewDecisionOf[]): number => distinctCycles(reviews).length;

/** A rate difference in points: "+25pt", "0pt", "-10pt". */
export function pointText(difference: number): string {
  const points = Math.round(difference * 100) || 0;
  return `${points > 0 ? '+' : ''}${points}pt`;
}

/** A count difference: "+2", "0", "-1". */
export const countText = (difference: number): string => `${difference > 0 ? '+' : ''}${difference}`;

export const isConverging = (delta: NonNullable<CycleTrend['delta']>): boolean =>
  delta.firstPassRate >= 0 && delta.rejectCount <= 0;

/** The organisation IQ, 0..100; none without metrics or when the platform gave none. */
export const orgIq = (metrics: OrgMetrics | null): number | undefined =>
  metrics?.org_iq === undefined ? undefined : clamp(metrics.org_iq, 0, 100);

/** The parts of the IQ the page explains: confidence up to 50 and reuse up to 50. */
export function iqShares(metrics: OrgMetrics | null): { confidence: number; reuse: number } {
  return {
    confidence: Math.round(clamp(countOf(metrics?.avg_confidence), 0, 1) * 50),
    reuse: clamp(countOf(metrics?.total_reuse), 0, 100) * 0.5,
  };
}

export type VisibilityKey = 'l1' | 'l2' | 'l3';

/**
 * The count of each level and its whole-percent share of all three. A count the metrics do not give
 * is none, not 0; and without all three counts no share is known.
 */
export function visibilityShares(
  metrics: OrgMetrics | null,
): Record<VisibilityKey, { count: number | undefined; share: number | undefined }> {
  const levels = metrics?.visibility;
  const counts = { l1: levels?.l1, l2: levels?.l2, l3: levels?.l3 };
  const { l1, l2, l3 } = counts;
  const sum = l1 === undefined || l2 === undefined || l3 === undefined ? undefined : l1 + l2 + l3;
  const entry = (key: VisibilityKey) => {
    const count = counts[key];
    const share =
      sum === undefined || count === undefined ? undefined : sum === 0 ? 0 : Math.round((count / sum) * 100);
    return { count, share };
  };
  return { l1: entry('l1'), l2: entry('l2'), l3: entry('l3') };
}

export function buildTelemetryPayload(input: {
  iq: number | undefined;
  loopImprovement: number;
  metrics: OrgMetrics | null;
  loopCount: number;
}): TelemetryPayload {
  const { metrics, iq } = input;
  const rate = metrics?.loop_closure_rate;
  // Absent figures stay absent (JSON leaves them out): metrics that failed to load are not zeros.
  return {
    org_iq: iq === undefined ? undefined : roundTo(clamp(iq, 0, 100), 2),
    loop_improvement: roundTo(input.loopImprovement, 2),
    adoption_rate: rate === undefined ? undefined : clamp(rate, 0, 1),
    experiences: metrics?.experiences,
    standard_paths: metrics?.standard_paths,
    total_reuse: metrics?.total_reuse,
    loop_count: input.loopCount,
    window: '7d',
  };
}

const REFUSAL_TEXTS = new Map([
  ['mock_no_write', '当前为演示模式，不写主脑（live 模式生效）'],
  ['brain_key_missing', '主脑写入凭据未配置（试点部署后启用）'],
]);

/** What the page says about a telemetry receipt, and in which tone. */
export function telemetryResult(receipt: TelemetryReceipt): { tone: 'ok' | 'warn'; text: string } {
  if (receipt.ok) {
    const id = receipt.experience_id || '—';
    return {
      tone: 'ok',
      text: paragraphText(`已回传主脑经验库（id #${id}）· 窗口 ${receipt.sent.window || '7d'}`),
    };
  }
  const { reason } = receipt;
  return {
    tone: 'warn',
    text: paragraphText(`未回传：${REFUSAL_TEXTS.get(reason) ?? (reason || '网络错误')}`),
  };
}
