import { memo } from 'react';
import { ProgressBar } from '../../kit/ProgressBar';
import { advanceButtonTitle, advanceTargetOf } from './taskAdvance';
import type { TaskExecution } from '../../api/tasks';
import { perRecord } from './perRecord';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { TaskKey } from './TaskKey';
import { TaskStatusBadge } from './TaskStatusBadge';

/** A row's usual height in the task table. */
export const TASK_ROW_HEIGHT = 56;

/**
 * A task's card, made when its row is first drawn: a list of 10,000 tasks makes cards for the rows
 * in view, not for every task; a task that stays in the list keeps its card.
 */
export const taskCardOf = perRecord(toTaskBoardCard);

interface TaskListRowProps {
  record: TaskExecution;
  onOpen: (task: TaskBoardCard) => void;
  onAdvance: (record: TaskExecution) => Promise<void>;
}

/** One task of the list: a click opens its drawer, the button advances it. */
export const TaskListRow = memo(function TaskListRow({ record, onOpen, onAdvance }: TaskListRowProps) {
  const task = taskCardOf(record);
  return (
    <div className="tk-tr" data-task={task.id} onClick={() => onOpen(task)}>
      <span className="tk-title">
        <TaskKey id={task.id} />
        <span className="cut" title={task.title}>
          {task.title}
        </span>
      </span>
      <span className="dim cut" title={task.assignee}>
        {task.assignee}
      </span>
      <span>
        <span className="prio prio-mid">中</span>
      </span>
      <span>
        <TaskStatusBadge status={task.status} />
      </span>
      <span className="tk-progress">
        <ProgressBar progress={task.progress} />
        <span className="dim">{task.progress}%</span>
      </span>
      <span>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          disabled={!advanceTargetOf(task)}
          title={advanceButtonTitle(task)}
          onClick={(event) => {
            event.stopPropagation();
            void onAdvance(record);
          }}
        >
          {task.status === 'done' ? '已完成' : '推进 →'}
        </button>
      </span>
    </div>
  );
});
