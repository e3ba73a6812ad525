// A task execution as the task board and the task list show it.
import type { TaskExecution } from '../../api/tasks';
import { nameText, paragraphText } from './shortTexts';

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

/** The card of a task execution; its texts cut for display. */
export function toTaskBoardCard(task: TaskExecution): TaskBoardCard {
  return {
    id: task.task_key,
    title: paragraphText(task.title),
    assignee: nameText(task.owner || '执行 Agent'),
    status: TASK_STATUSES.find((known) => known === task.status) ?? 'todo',
    priority: 'mid',
    progress: Math.min(100, Math.max(0, task.progress)),
    criteria: task.criteria.map(paragraphText),
  };
}

export const countByStatus = (tasks: readonly TaskBoardCard[], status: TaskStatus) =>
  tasks.filter((task) => task.status === status).length;
