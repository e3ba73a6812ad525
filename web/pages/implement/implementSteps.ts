// The execution timeline of a running project: one step per blueprint step, advanced by the
// actions of the project's execution events.

export type ImplementStepStatus = 'pending' | 'running' | 'done';

export interface ImplementStep {
  label: string;
  status: ImplementStepStatus;
}

/** The event fields the timeline reads. */
export interface StepEvent {
  action?: string;
  detail?: string;
}

export function initSteps(
  labels: readonly string[] | null | undefined,
  startFirst: boolean,
): ImplementStep[] {
  return (labels ?? []).map((label, index) => ({
    label,
    status: startFirst && index === 0 ? 'running' : 'pending',
  }));
}

const KICKOFF = /kickoff|submit|接单/;
const TASK = /^task\./;
const PROGRESS = /enqueue|start|拆解|开工|owner|actor|team|组队|file|artifact|写文件|report|test|跑测试/;
const SETTLE = /settle|done|finish/;

/** The steps after the event, as a new list (the given one is left unchanged). */
export function advanceSteps(steps: ImplementStep[], event: StepEvent | null | undefined): ImplementStep[] {
  if (!event || steps.length === 0) return steps;
  const action = (event.action ?? '').toLowerCase();
  const open = steps.findIndex((step) => step.status !== 'done');
  if (open < 0) return steps;
  const next = steps.map((step) => ({ ...step }));

  const advance = (final: boolean) => {
    next[open].status = 'done';
    if (!final && open + 1 < next.length) next[open + 1].status = 'running';
    return next;
  };

  if (KICKOFF.test(action)) {
    next[0].status = 'done';
    if (next.length > 1) next[1].status = 'running';
    return next;
  }
  if (TASK.test(action)) {
    const firstTwoDone = next[0].status === 'done' && next[1]?.status === 'done';
    return firstTwoDone ? steps : advance(false);
  }
  if (PROGRESS.test(action)) return advance(false);
  if (SETTLE.test(action)) return advance(true);
  return steps;
}
