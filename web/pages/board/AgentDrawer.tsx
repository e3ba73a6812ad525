import { Icons } from '../../kit/Icons';
import { AgentAvatar, AgentStatusBadge, OrgRoleChip } from './AgentCard';
import { ProgressBar } from '../../kit/ProgressBar';
import type { RosterAgent } from './agentRoster';
import { Drawer } from './Drawer';

const ACCEPTANCE_LINES = [
  { text: '输出符合规范', Icon: Icons.Check },
  { text: '经人工审核确认', Icon: Icons.Check },
  { text: '无误报/遗漏', Icon: Icons.Clock },
];

export function AgentDrawer({ agent, onClose }: { agent: RosterAgent; onClose: () => void }) {
  return (
    <Drawer overlayClass="agent-drawer" label={agent.name} onClose={onClose}>
      <div className="drawer-head">
        <AgentAvatar agent={agent} size={22} />
        <div className="col">
          <b>{agent.name}</b>
          <span className="dim">{agent.role}</span>
        </div>
      </div>
      <div className="drawer-row">
        <span>组织角色</span>
        <OrgRoleChip agent={agent} />
      </div>
      <div className="drawer-row">
        <span>当前状态</span>
        <AgentStatusBadge agent={agent} />
      </div>
      <div className="drawer-row">
        <span>当前任务</span>
        <span>{agent.task}</span>
      </div>
      <div className="drawer-row">
        <span>完成进度</span>
        <span>{agent.progress}%</span>
      </div>
      <ProgressBar className="drawer-bar" progress={agent.progress} />
      <div className="drawer-row">
        <span>验收标准</span>
      </div>
      <ul className="drawer-criteria">
        {ACCEPTANCE_LINES.map(({ text, Icon }) => (
          <li key={text}>
            <Icon size={14} />
            {text}
          </li>
        ))}
      </ul>
    </Drawer>
  );
}
