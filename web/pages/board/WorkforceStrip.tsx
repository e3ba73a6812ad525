import type { BoardAgent } from '../../api/board';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import { uniqueKeys } from '../../lib/rowKeys';
import { describeBoardAgents } from './boardCards';

interface WorkforceStripProps {
  agents: readonly BoardAgent[];
  connected: boolean;
  /** The agents' loads fail: how many are at work is unknown while none is shown. */
  failed?: boolean;
}

/** The board agents at work right now. */
export function WorkforceStrip({ agents, connected, failed = false }: WorkforceStripProps) {
  const working = describeBoardAgents(agents).filter((agent) => agent.working);
  const keys = uniqueKeys(working.map((agent) => agent.name));
  return (
    <div className="bd-workforce" data-working={working.length} data-empty={agents.length === 0 ? '1' : '0'}>
      <span className="bd-workforce-title">
        <Icons.Bot size={16} />
        当前 <b>{failed && agents.length === 0 ? FIGURE_UNAVAILABLE : working.length}</b> 个 Agent 在为你干活
      </span>
      {working.length > 0 ? (
        working.map((agent, i) => (
          <span key={keys[i]} className="bd-wf-chip cut" title={agent.name}>
            <span className="bd-pulse" />
            {agent.name}
          </span>
        ))
      ) : (
        <span className="dim">等待 Agent 真实状态（尚未收到状态事件）</span>
      )}
      <LoadFailedLine failed={failed} />
      {connected && <span className="bd-live-dot" title="实时事件流已连接" />}
    </div>
  );
}
