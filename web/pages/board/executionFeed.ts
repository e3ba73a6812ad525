// What the visualization page keeps of a project's event stream: the last events, the real
// pipeline step they reached, the actors seen, and when the board and the tasks must reload.
import type { ExecutionEvent, StreamStatus } from '../../api/eventStream';
import { createActorTally } from './actorTally';

export const PIPELINE_STEPS = ['接单', '拆解 / 开工', '写文件', '跑测试', '待验收'] as const;

// Tried in step order; the first match decides.
const STEP_PATTERNS: RegExp[] = [
  /kickoff|submit|接单/,
  /^task\.|enqueue|拆解|开工|owner|actor|team|组队/,
  /file|artifact|写文件/,
  /report|test|跑测试|verify|核验/,
  /settle|done|finish|待验收/,
];

export const BOARD_RELOAD_PATTERN = /task|file|artifact|report|settle|judge|decision|assign|message/i;
export const TASK_RELOAD_PATTERN = /task|file|artifact|report|settle/i;
/** The most events the page keeps, the newest. */
export const MAX_EVENTS = 200;

const actionOf = (event: ExecutionEvent): string => (typeof event.action === 'string' ? event.action : '');

/** The pipeline step an action belongs to, or -1 for none. */
export function pipelineStepOf(action: string): number {
  const lower = action.toLowerCase();
  if (!lower) return -1;
  return STEP_PATTERNS.findIndex((pattern) => pattern.test(lower));
}

/** The step never moves back. */
export const advancePipelineStep = (step: number, event: ExecutionEvent): number =>
  Math.max(step, pipelineStepOf(actionOf(event)));

export const CONNECTION_NOTES: Record<StreamStatus, string> = {
  live: '实时流已连接（收到真实事件）',
  connecting: '连接中（尚未收到真实事件）',
  polling: '轮询中（SSE 不可用，取真实产物）',
  offline: '离线（不冒充实时，等待真实事件）',
};

export const describeConnection = (status: StreamStatus): string => CONNECTION_NOTES[status];

export const reloadsBoard = (event: ExecutionEvent): boolean => BOARD_RELOAD_PATTERN.test(actionOf(event));
export const reloadsTasks = (event: ExecutionEvent): boolean => TASK_RELOAD_PATTERN.test(actionOf(event));

/** What the page shows of the events. */
export interface FeedView {
  /** The last `MAX_EVENTS` events, oldest first; only while the page follows them (else none). */
  events: readonly ExecutionEvent[];
  actors: readonly string[];
  /** Index into `PIPELINE_STEPS`, -1 while no step is known. */
  pipelineStep: number;
}

export const INITIAL_FEED: FeedView = { events: [], actors: [], pipelineStep: -1 };

/**
 * The events of one subscription as the page keeps them. Each event costs the same however many
 * are kept: it joins the window, the oldest leaves it, and the actors and the step are updated
 * from those two alone.
 */
export function createFeed() {
  const events: ExecutionEvent[] = [];
  const tally = createActorTally();
  let pipelineStep = -1;
  return {
    /** Takes one event in; answers whether the actors or the step changed. */
    add(event: ExecutionEvent): boolean {
      const before = { actors: tally.actors(), pipelineStep };
      events.push(event);
      tally.add(event);
      if (events.length > MAX_EVENTS) tally.dropOldest(events.shift()!);
      pipelineStep = advancePipelineStep(pipelineStep, event);
      return tally.actors() !== before.actors || pipelineStep !== before.pipelineStep;
    },
    /** What the page shows now; the events only when it follows them. */
    view: (withEvents: boolean): FeedView => ({
      events: withEvents ? [...events] : INITIAL_FEED.events,
      actors: tally.actors(),
      pipelineStep,
    }),
  };
}
