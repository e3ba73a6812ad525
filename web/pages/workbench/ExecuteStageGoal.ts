// The goal text a single task is submitted to the execution engine with.
import type { TaskExecution } from '../../api/tasks';
import type { DecisionCard } from './decisionCard';

/** (card goal, else task title) + "｜验收：" + (task criteria, else card success, else a pointer). */
export function executionGoalText(
  task: Pick<TaskExecution, 'title' | 'criteria'>,
  card: DecisionCard,
): string {
  const criteria = Array.isArray(task.criteria) && task.criteria.length > 0 ? task.criteria.join('、') : '';
  return `${card.goal || task.title}｜验收：${criteria || card.success || '见任务清单'}`;
}
