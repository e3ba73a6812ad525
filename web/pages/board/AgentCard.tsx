import { Icons } from '../../kit/Icons';
import { AGENT_STATUS_META, ORG_ROLES, type RosterAgent } from './agentRoster';
import { ProgressBar } from '../../kit/ProgressBar';

export function AgentAvatar({ agent, size }: { agent: RosterAgent; size: number }) {
  const { color } = AGENT_STATUS_META[agent.status];
  return (
    <span
      className="ac-avatar"
      style={{ color, background: `color-mix(in srgb, ${color} 16%, transparent)` }}
    >
      <Icons.Bot size={size} />
    </span>
  );
}

export function AgentStatusBadge({ agent }: { agent: RosterAgent }) {
  const meta = AGENT_STATUS_META[agent.status];
  return <span className={`badge ${meta.badge}`.trim()}>{meta.label}</span>;
}

export function OrgRoleChip({ agent }: { agent: RosterAgent }) {
  const role = ORG_ROLES[agent.orgRole];
  return <span className={`role-chip ${role.className}`}>{role.label}</span>;
}

interface AgentCardProps {
  agent: RosterAgent;
  lead?: boolean;
  onOpen: (agent: RosterAgent) => void;
}

export function AgentCard({ agent, lead = false, onOpen }: AgentCardProps) {
  return (
    <button
      type="button"
      className={lead ? 'agent-card lead' : 'agent-card'}
      data-agent={agent.id}
      data-status={agent.status}
      onClick={() => onOpen(agent)}
    >
      <div className="ac-top">
        <AgentAvatar agent={agent} size={lead ? 22 : 18} />
        <AgentStatusBadge agent={agent} />
      </div>
      <div className="ac-name">{agent.name}</div>
      <OrgRoleChip agent={agent} />
      <div className="ac-role">{agent.role}</div>
      <div className="ac-task">{agent.task}</div>
      <ProgressBar
        className="ac-bar"
        progress={agent.progress}
        fill={AGENT_STATUS_META[agent.status].color}
      />
      <div className="ac-progress">{agent.progress}%</div>
    </button>
  );
}
