// A task execution as the task board and the task list show it.
import type { TaskExecution } from '../../api/tasks';
import { paragraphText } from './shortTexts';
import { nameText } from '../../lib/cutText';
import { clamp } from '../../lib/clamp';

export type TaskStatus = 'todo' | 'doing' | 'review' | 'done';

export const TASK_STATUSES: readonly TaskStatus[] = ['todo', 'doing', 'review', 'done'];

export const TASK_STATUS_META: Record<TaskStatus, { label: string; badge: string }> = {
  todo: { label: '待办', badge: '' },
  doing: { label: '执行中', badge: 'badge-info' },
  review: { label: '待验收', badge: 'badge-warn' },
  done: { label: '已完成', badge: 'badge-success' },
};

export interface TaskBoardCard {
  /** The task's key, whole: the platform addresses the task by it. */
  id: string;
  title: string;
  assignee: string;
  status: TaskStatus;
  priority: 'mid';
  /** 0..100 */
  progress: number;
  criteria: string[];
}

const isTaskStatus = (status: string): status is TaskStatus =>
  (TASK_STATUSES as readonly string[]).includes(status);

/** The status a task is shown in: one the platform sent that is not known shows as to do. */
export const taskStatusOf = (task: TaskExecution): TaskStatus =>
  isTaskStatus(task.status) ? task.status : 'todo';

/** The card of a task execution; its texts cut for display. */
export function toTaskBoardCard(task: TaskExecution): TaskBoardCard {
  return {
    id: task.task_key,
    title: paragraphText(task.title),
    assignee: nameText(task.owner || '执行 Agent'),
    status: taskStatusOf(task),
    priority: 'mid',
    progress: clamp(task.progress, 0, 100),
    criteria: task.criteria.map(paragraphText),
  };
}

/** How many of the tasks are in each status, counted in one pass. */
export function countsByStatus(tasks: readonly TaskExecution[]): Record<TaskStatus, number> {
  const counts = { todo: 0, doing: 0, review: 0, done: 0 };
  for (const task of tasks) counts[taskStatusOf(task)] += 1;
  return counts;
}
