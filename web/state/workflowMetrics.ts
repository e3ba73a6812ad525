// The figures of one requirement workflow and whether a finished one may become a standard path.
import type { Review, Workflow } from './workflow';

export interface WorkflowMetrics {
  cycle: number;
  reviewsTotal: number;
  /** 0..1, 2 decimals */
  firstPassRate: number;
  rejectCount: number;
  /** 0..1, 2 decimals */
  loopClosureRate: number;
  /** null while there are not two earlier cycles to compare. */
  converging: boolean | null;
  done: boolean;
  verdict: string;
}

export interface FreezeEligibility {
  eligible: boolean;
  reason: string;
}

export const FREEZE_MIN_FIRST_PASS_RATE = 0.7;
export const FREEZE_MAX_CYCLES = 3;
export const DONE_STAGE_INDEX = 6;

/** Rounds to `decimals` places, halves up. */
export function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round(value * scale) / scale;
}

export const isDone = (wf: Workflow): boolean => wf.stageIndex >= DONE_STAGE_INDEX;

export function countDecisions(reviews: readonly Review[]): { accepts: number; rejects: number } {
  const accepts = reviews.filter((review) => review.decision === 'accept').length;
  const rejects = reviews.filter((review) => review.decision === 'reject').length;
  return { accepts, rejects };
}

/** A rate as a whole percentage, for the Chinese one-liners. */
const percent = (rate: number): number => Math.round(rate * 100);

/** Whether the last finished cycle had fewer rejects than the one before it. */
function judgeConvergence(wf: Workflow): boolean | null {
  const inCycle = (cycle: number) => wf.reviews.filter((review) => review.cycle === cycle);
  const previous = inCycle(wf.cycle - 1);
  const before = inCycle(wf.cycle - 2);
  if (previous.length === 0 || before.length === 0) return null;
  return countDecisions(previous).rejects < countDecisions(before).rejects;
}

function verdictOf(wf: Workflow, metrics: Omit<WorkflowMetrics, 'verdict'>, accepts: number): string {
  if (metrics.done) return `已完工 · 历经 ${wf.cycle} 轮迭代，一次通过率 ${percent(metrics.firstPassRate)}%`;
  if (metrics.converging === true) return '本轮驳回减少，流程正在收敛';
  if (metrics.converging === false) return '本轮驳回未减少，建议回看审核意见';
  if (metrics.reviewsTotal === 0) return '尚未进入审核，先收集需求';
  return `进行中 · 第 ${wf.cycle} 轮，已通过 ${accepts} 次审核`;
}

export function computeWorkflowMetrics(wf: Workflow): WorkflowMetrics {
  const { accepts, rejects } = countDecisions(wf.reviews);
  const total = accepts + rejects;
  const done = isDone(wf);
  const metrics = {
    cycle: wf.cycle,
    reviewsTotal: total,
    firstPassRate: total === 0 ? 0 : roundTo(accepts / total, 2),
    rejectCount: rejects,
    // An unfinished workflow never shows more than 0.75.
    loopClosureRate: done ? 1 : roundTo(Math.min(wf.stageIndex + 0.1 * accepts, 3) / 4, 2),
    converging: judgeConvergence(wf),
    done,
  };
  return { ...metrics, verdict: verdictOf(wf, metrics, accepts) };
}

export function checkFreezeEligibility(
  wf: Workflow,
  metrics = computeWorkflowMetrics(wf),
): FreezeEligibility {
  if (!isDone(wf)) return { eligible: false, reason: '项目尚未完工，无法固化' };
  if (metrics.firstPassRate < FREEZE_MIN_FIRST_PASS_RATE) {
    const rate = percent(metrics.firstPassRate);
    return {
      eligible: false,
      reason: `一次通过率 ${rate}% 未达 ${percent(FREEZE_MIN_FIRST_PASS_RATE)}% 门槛`,
    };
  }
  if (wf.cycle > FREEZE_MAX_CYCLES) {
    return { eligible: false, reason: `历经 ${wf.cycle} 轮，超过 ${FREEZE_MAX_CYCLES} 轮上限` };
  }
  return { eligible: true, reason: '质量达标，可固化为标准路径' };
}
