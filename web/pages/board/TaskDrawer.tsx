import { Icons } from '../../frame/Icons';

import { Drawer } from './Drawer';
import type { TaskBoardCard } from './taskBoardCard';
import { nameText } from './shortTexts';
import { TaskKey } from './TaskKey';
import { TaskStatusBadge } from './TaskStatusBadge';

/** The task as it was when the drawer opened, with its acceptance criteria. */
export function TaskDrawer({ task, onClose }: { task: TaskBoardCard; onClose: () => void }) {
  return (
    <Drawer
      overlayClass="drawer-backdrop"
      cardClass="tk-drawer-card"
      label={task.title || nameText(task.id)}
      onClose={onClose}
    >
      <div className="drawer-head tk-title">
        <TaskKey id={task.id} />
        <b className="wrap-any">{task.title}</b>
      </div>
      <div className="drawer-row">
        <span>负责人</span>
        <span className="wrap-any">{task.assignee}</span>
      </div>
      <div className="drawer-row">
        <span>状态</span>
        <TaskStatusBadge status={task.status} />
      </div>
      <div className="drawer-row">
        <span>进度</span>
        <span>{task.progress}%</span>
      </div>
      <div className="tk-criteria-title">
        <Icons.Check size={16} />
        验收标准
      </div>
      <ul className="drawer-criteria">
        {task.criteria.map((criterion, i) => (
          <li key={i} className="wrap-any">
            <Icons.Check size={14} />
            {criterion}
          </li>
        ))}
      </ul>
    </Drawer>
  );
}
