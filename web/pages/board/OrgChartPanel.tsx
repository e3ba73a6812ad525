import { memo } from 'react';
import { Icons } from '../../kit/Icons';
import { AgentCard } from './AgentCard';
import type { RosterAgent } from './agentRoster';
import { RealActorsStrip } from './RealActorsStrip';

interface OrgChartPanelProps {
  roster: readonly RosterAgent[];
  cycle: number;
  actors: readonly string[];
  onOpen: (agent: RosterAgent) => void;
}

type OrgChartProps = Pick<OrgChartPanelProps, 'roster' | 'onOpen'>;

// Events change the actors far more often than the roster: the chart renders only for the latter.
const OrgChart = memo(function OrgChart({ roster, onOpen }: OrgChartProps) {
  const [lead, ...agents] = roster;
  return (
    <div className="org-chart">
      <div className="org-lead">
        <AgentCard agent={lead} lead onOpen={onOpen} />
      </div>
      <div className="org-connector" />
      <div className="org-grid">
        {agents.map((agent) => (
          <AgentCard key={agent.id} agent={agent} onOpen={onOpen} />
        ))}
      </div>
    </div>
  );
});

/** The lead above the six stage agents, with the actors the events named. */
export function OrgChartPanel({ roster, cycle, actors, onOpen }: OrgChartPanelProps) {
  return (
    <section className="viz-section glass viz-org">
      <div className="viz-title">
        <Icons.Bot size={18} />
        Agent 扁平组织架构
        <span className="dim">· 澄枢总指挥统一调度，按当前任务实时生成</span>
        <span className="stepper-cycle">第 {cycle} 轮</span>
      </div>
      <RealActorsStrip actors={actors} />
      <OrgChart roster={roster} onOpen={onOpen} />
    </section>
  );
}
