import { Icons } from '../../kit/Icons';
import { describeBoardAgents } from './boardCards';
import type { BoardAgent } from './boardClient';

interface WorkforceStripProps {
  agents: readonly BoardAgent[];
  connected: boolean;
}

/** The board agents at work right now. */
export function WorkforceStrip({ agents, connected }: WorkforceStripProps) {
  const working = describeBoardAgents(agents).filter((agent) => agent.working);
  return (
    <div className="bd-workforce" data-working={working.length} data-empty={agents.length === 0 ? '1' : '0'}>
      <span className="bd-workforce-title">
        <Icons.Bot size={16} />
        当前 <b>{working.length}</b> 个 Agent 在为你干活
      </span>
      {working.length > 0 ? (
        working.map((agent, i) => (
          <span key={`${agent.name}-${i}`} className="bd-wf-chip">
            <span className="bd-pulse" />
            {agent.name}
          </span>
        ))
      ) : (
        <span className="dim">等待 Agent 真实状态（尚未收到状态事件）</span>
      )}
      {connected && <span className="bd-live-dot" title="实时事件流已连接" />}
    </div>
  );
}
