// A task execution as the task board and the task list show it.
import type { TaskExecution } from '../../api/tasks';
import { recordOf, textOf, textsOf } from '../../lib/readers';

export type TaskStatus = 'todo' | 'doing' | 'review' | 'done';

export const TASK_STATUSES: readonly TaskStatus[] = ['todo', 'doing', 'review', 'done'];

export const TASK_STATUS_META: Record<TaskStatus, { label: string; badge: string }> = {
  todo: { label: '待办', badge: '' },
  doing: { label: '执行中', badge: 'badge-info' },
  review: { label: '待验收', badge: 'badge-warn' },
  done: { label: '已完成', badge: 'badge-success' },
};

export interface TaskBoardCard {
  id: string;
  title: string;
  assignee: string;
  status: TaskStatus;
  priority: 'mid';
  /** 0..100 */
  progress: number;
  criteria: string[];
}

function clampProgress(value: unknown): number {
  const progress = typeof value === 'number' || typeof value === 'string' ? Number(value) : NaN;
  return Number.isFinite(progress) ? Math.min(100, Math.max(0, progress)) : 0;
}

/** The card of a task execution; a value that is no record gives an empty card. */
export function toTaskBoardCard(value: Partial<TaskExecution> | null): TaskBoardCard {
  const task = recordOf(value);
  const status = TASK_STATUSES.find((known) => known === task.status) ?? 'todo';
  return {
    id: textOf(task.task_key),
    title: textOf(task.title),
    assignee: textOf(task.owner, '执行 Agent'),
    status,
    priority: 'mid',
    progress: clampProgress(task.progress),
    criteria: textsOf(task.criteria),
  };
}

export const countByStatus = (tasks: readonly TaskBoardCard[], status: TaskStatus) =>
  tasks.filter((task) => task.status === status).length;
