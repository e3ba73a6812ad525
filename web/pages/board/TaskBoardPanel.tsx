import { Icons } from '../../kit/Icons';
import { ProgressBar } from './ProgressBar';
import { TASK_STATUSES, TASK_STATUS_META, countByStatus, type TaskBoardCard } from './taskBoardCard';

/** The session's tasks in four status columns. */
export function TaskBoardPanel({ tasks }: { tasks: readonly TaskBoardCard[] }) {
  const open = tasks.length - countByStatus(tasks, 'done');
  return (
    <section className="viz-section glass">
      <div className="viz-title">
        <Icons.List size={18} />
        ZAQ 任务看板
        <span className="badge badge-info">{open} 项进行中</span>
      </div>
      <div className="task-columns">
        {TASK_STATUSES.map((status) => {
          const cards = tasks.filter((task) => task.status === status);
          return (
            <div key={status} className="task-col" data-status={status}>
              <div className="task-col-head">
                <span className={`col-dot col-${status}`} />
                {TASK_STATUS_META[status].label}
                <span className="dim">({cards.length})</span>
              </div>
              {cards.length === 0 && <div className="tm-empty">暂无任务</div>}
              {cards.map((task, i) => (
                <div key={`${task.id}-${i}`} className="tm-card">
                  <div className="tm-title">{task.title}</div>
                  <div className="tm-meta">
                    <span className="dim">{task.assignee}</span>
                    <span className="prio prio-mid">中</span>
                  </div>
                  {status === 'doing' && <ProgressBar className="task-bar" progress={task.progress} />}
                </div>
              ))}
            </div>
          );
        })}
      </div>
    </section>
  );
}
