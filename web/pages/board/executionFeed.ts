// What the visualization page keeps of a project's event stream: the last events, the real
// pipeline step they reached, the actors seen, and when the board and the tasks must reload.
import type { ExecutionEvent, StreamStatus } from '../../api/eventStream';
import { collectEventActors } from './activityCards';
import { keepIfSame } from './sameContent';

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

export interface FeedState {
  /** The last `MAX_EVENTS` events, oldest first. */
  events: ExecutionEvent[];
  actors: string[];
  /** Index into `PIPELINE_STEPS`, -1 while no step is known. */
  pipelineStep: number;
  /** Increased to reload the board at once. */
  refreshKey: number;
}

export const INITIAL_FEED: FeedState = { events: [], actors: [], pipelineStep: -1, refreshKey: 0 };

export function reduceFeed(feed: FeedState, event: ExecutionEvent): FeedState {
  const events = [...feed.events, event].slice(-MAX_EVENTS);
  return {
    events,
    // Unchanged actors keep their list, so the strip that shows them need not render again.
    actors: keepIfSame(feed.actors, collectEventActors(events)),
    pipelineStep: advancePipelineStep(feed.pipelineStep, event),
    refreshKey: feed.refreshKey + (BOARD_RELOAD_PATTERN.test(actionOf(event)) ? 1 : 0),
  };
}

export const reloadsTasks = (event: ExecutionEvent): boolean => TASK_RELOAD_PATTERN.test(actionOf(event));
