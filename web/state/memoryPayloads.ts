// The bodies a finished workflow sends to the organisation's memory: the standard-path freeze and
// the loop archive of the final acceptance.
import { TASK_KEY_LENGTH } from './taskKey';
import type { Workflow } from './workflow';
import { computeWorkflowMetrics, countDecisions, DONE_STAGE_INDEX, isDone, roundTo } from './workflowMetrics';
import { clamp } from '../lib/clamp';

const GOAL_LENGTH = 120;
const SUCCESS_CRITERIA_LENGTH = 200;
const MAX_KEY_ACTIONS = 10;

export interface FreezePayload {
  task_key: string;
  goal: string;
  success_criteria: string;
  priority: string;
  stages: string[];
  key_actions: string[];
  cycle: number;
  first_pass_rate: number;
  source_ref: string;
  quality_score: number;
}

export interface FreezeInput {
  taskKey: string;
  goal: string;
  successCriteria: string;
  priority: string;
  sourceRef: string;
}

export interface LoopArchivePayload {
  task_key: string;
  goal: string;
  source_ref: string;
  priority: string;
  cycle: number;
  first_pass_rate: number;
  loop_closure_rate: number;
  reject_count: number;
  accept_count: number;
  standard_path_id: string | number | null;
  experience_count: number;
}

export interface LoopArchiveInput {
  taskKey: string;
  goal: string;
  sourceRef: string;
  priority?: string | null;
  standardPathId?: string | number | null;
  experienceCount?: number | null;
}

export function buildFreezePayload(wf: Workflow, input: FreezeInput): FreezePayload {
  const accepted = wf.reviews.filter((review) => review.decision === 'accept');
  const { firstPassRate } = computeWorkflowMetrics(wf);
  // Each cycle after the first costs 5 % of the score.
  const score = firstPassRate * (1 - 0.05 * Math.max(0, wf.cycle - 1));
  return {
    task_key: input.taskKey.slice(0, TASK_KEY_LENGTH),
    goal: input.goal.slice(0, GOAL_LENGTH),
    success_criteria: input.successCriteria.slice(0, SUCCESS_CRITERIA_LENGTH),
    priority: input.priority,
    stages: accepted.map((review) => review.stage),
    key_actions: accepted
      .map((review) => review.comment)
      .filter((comment) => comment)
      .slice(0, MAX_KEY_ACTIONS),
    cycle: wf.cycle,
    first_pass_rate: firstPassRate,
    source_ref: input.sourceRef,
    quality_score: roundTo(clamp(score, 0, 1), 3),
  };
}

/** The workflow as the final acceptance leaves it: done, with one more accept review. */
export function finalizeWorkflow(wf: Workflow, time = ''): Workflow {
  if (isDone(wf)) return wf;
  const review = {
    id: `final-${time}`,
    cycle: wf.cycle,
    stage: 'accept',
    decision: 'accept',
    comment: '人工验收通过',
    time,
  };
  return { ...wf, stageIndex: DONE_STAGE_INDEX, reviews: [...wf.reviews, review] };
}

// The archive figures serve the moment of the final acceptance, when the caller may still hold
// the workflow as it was before the last accept.
export function computeArchiveFirstPassRate(wf: Workflow): number {
  const { accepts, rejects } = countDecisions(finalizeWorkflow(wf).reviews);
  return accepts + rejects === 0 ? 0 : roundTo(accepts / (accepts + rejects), 3);
}

/** A workflow in the execute or acceptance stage archives with 1. */
export function computeArchiveClosureRate(wf: Workflow): number {
  if (isDone(wf)) return 1;
  const { accepts } = countDecisions(wf.reviews);
  return roundTo(Math.min(wf.stageIndex + 0.1 * accepts, 4) / 4, 3);
}

export function buildLoopArchivePayload(wf: Workflow, input: LoopArchiveInput): LoopArchivePayload {
  const { accepts, rejects } = countDecisions(finalizeWorkflow(wf).reviews);
  return {
    task_key: input.taskKey.slice(0, TASK_KEY_LENGTH),
    goal: input.goal.slice(0, GOAL_LENGTH),
    source_ref: input.sourceRef,
    priority: input.priority || 'medium',
    cycle: wf.cycle,
    first_pass_rate: computeArchiveFirstPassRate(wf),
    loop_closure_rate: computeArchiveClosureRate(wf),
    reject_count: rejects,
    accept_count: accepts,
    standard_path_id: input.standardPathId ?? null,
    experience_count: input.experienceCount ?? 0,
  };
}
