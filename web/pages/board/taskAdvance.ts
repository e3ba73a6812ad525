import type { TaskBoardCard } from './taskBoardCard';

export type AdvanceTarget = 'doing' | 'done';

export const ADVANCE_FAILED = '推进失败：后端未确认，状态未变更';

/** One status further: todo to doing, doing or review to done; a done task has none. */
export function advanceTargetOf(task: TaskBoardCard): AdvanceTarget | null {
  if (task.status === 'done') return null;
  return task.status === 'todo' ? 'doing' : 'done';
}

/** The task after the platform confirmed the advance. */
export function applyAdvance(task: TaskBoardCard, target: AdvanceTarget): TaskBoardCard {
  return { ...task, status: target, progress: target === 'done' ? 100 : Math.max(task.progress, 10) };
}
