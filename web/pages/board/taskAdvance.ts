import type { TaskExecution } from '../../api/tasks';
import type { TaskBoardCard } from './taskBoardCard';

export type AdvanceTarget = 'doing' | 'done';

export const ADVANCE_FAILED = '推进失败：后端未确认，状态未变更';

/**
 * One status further: todo to doing, doing or review to done; a done task has none, and neither has
 * a task without a key, which the platform cannot address.
 */
export function advanceTargetOf(task: TaskBoardCard): AdvanceTarget | null {
  if (task.status === 'done' || !task.id) return null;
  return task.status === 'todo' ? 'doing' : 'done';
}

export function advanceButtonTitle(task: TaskBoardCard): string {
  if (task.status === 'done') return '已完成，终态';
  return task.id ? '推进状态' : '缺少任务编号，无法推进';
}

/** The task after the platform confirmed the advance. */
export function applyAdvance(task: TaskExecution, target: AdvanceTarget): TaskExecution {
  return { ...task, status: target, progress: target === 'done' ? 100 : Math.max(task.progress, 10) };
}
