import { memo, useMemo } from 'react';
import { FIGURE_UNAVAILABLE, LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import { uniqueKeys } from '../../lib/rowKeys';
import { ProgressBar } from '../../kit/ProgressBar';
import { TASK_STATUSES, TASK_STATUS_META, type TaskBoardCard } from './taskBoardCard';

interface TaskBoardPanelProps {
  tasks: readonly TaskBoardCard[];
  /** The loads fail: while no task is shown, the figures are unknown, not zero. */
  failed?: boolean;
  /** No load has answered yet: the figures are unknown and the columns are not known to be empty. */
  loading?: boolean;
}

// A task that did not move keeps its card object: only the changed cards are drawn.
const TaskCard = memo(function TaskCard({ task }: { task: TaskBoardCard }) {
  return (
    <div className="tm-card">
      <div className="tm-title wrap-any">{task.title}</div>
      <div className="tm-meta">
        <span className="dim cut" title={task.assignee}>
          {task.assignee}
        </span>
        <span className="prio prio-mid">中</span>
      </div>
      {task.status === 'doing' && <ProgressBar className="task-bar" progress={task.progress} />}
    </div>
  );
});

/** The session's tasks in four status columns. */
export function TaskBoardPanel({ tasks, failed = false, loading = false }: TaskBoardPanelProps) {
  const figure = (count: number) => (loading || (failed && tasks.length === 0) ? FIGURE_UNAVAILABLE : count);
  const columns = useMemo(
    () =>
      TASK_STATUSES.map((status) => {
        const cards = tasks.filter((task) => task.status === status);
        return { status, cards, cardKeys: uniqueKeys(cards.map((task) => task.id)) };
      }),
    [tasks],
  );
  return (
    <section className="viz-section glass">
      <div className="viz-title">
        <Icons.List size={18} />
        ZAQ 任务看板
        <span className="badge badge-info">
          {figure(tasks.filter((task) => task.status !== 'done').length)} 项进行中
        </span>
      </div>
      <LoadFailedLine failed={failed} />
      <div className="task-columns">
        {columns.map(({ status, cards, cardKeys }) => (
          <div key={status} className="task-col" data-status={status}>
            <div className="task-col-head">
              <span className={`col-dot col-${status}`} />
              {TASK_STATUS_META[status].label}
              <span className="dim">({figure(cards.length)})</span>
            </div>
            {cards.length === 0 && (
              <div className="tm-empty">{loading ? STILL_LOADING_TEXT : '暂无任务'}</div>
            )}
            {cards.map((task, i) => (
              <TaskCard key={cardKeys[i]} task={task} />
            ))}
          </div>
        ))}
      </div>
    </section>
  );
}
