import { TASK_STATUS_META, type TaskStatus } from './taskBoardCard';

export function TaskStatusBadge({ status }: { status: TaskStatus }) {
  const meta = TASK_STATUS_META[status];
  return <span className={`badge ${meta.badge}`.trim()}>{meta.label}</span>;
}
