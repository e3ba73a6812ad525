// The agent organisation chart derived from the local requirement workflow: a lead entry and one
// agent per workflow stage, each with the state its stage is in.
import { STAGE_COUNT, type StageKey, type Workflow } from '../../state/workflow';

export type OrgRole = 'lead' | 'builder' | 'seller';
export type AgentStatus = 'working' | 'done' | 'idle' | 'review';

export interface RosterAgent {
  id: string;
  name: string;
  role: string;
  orgRole: OrgRole;
  stageKey: StageKey | 'lead';
  status: AgentStatus;
  task: string;
  /** 0..100 */
  progress: number;
}

interface StageAgent {
  id: string;
  name: string;
  role: string;
  orgRole: OrgRole;
  stageKey: StageKey;
  /** Shown while the stage is the current one. */
  currentProgress: number;
}

export const STAGE_AGENTS: readonly StageAgent[] = [
  {
    id: 'a1',
    name: '需求分析 Agent',
    role: '访谈 · 需求结构化',
    orgRole: 'seller',
    stageKey: 'interview',
    currentProgress: 35,
  },
  {
    id: 'a2',
    name: '方案 Agent',
    role: '需求方案生成',
    orgRole: 'builder',
    stageKey: 'requirement',
    currentProgress: 92,
  },
  {
    id: 'a3',
    name: '架构 Agent',
    role: '解决方案与技术选型',
    orgRole: 'builder',
    stageKey: 'solution',
    currentProgress: 92,
  },
  {
    id: 'a4',
    name: '规划 Agent',
    role: '任务拆解 · 验收标准',
    orgRole: 'builder',
    stageKey: 'tasks',
    currentProgress: 92,
  },
  {
    id: 'a5',
    name: '执行 Agent',
    role: '任务执行 · 实现',
    orgRole: 'builder',
    stageKey: 'execute',
    currentProgress: 45,
  },
  {
    id: 'a6',
    name: '核验 Agent',
    role: '完成度核验 · 交付',
    orgRole: 'builder',
    stageKey: 'accept',
    currentProgress: 92,
  },
];

export const AGENT_STAGE_TASKS: Record<StageKey, string> = {
  interview: '梳理需求清单并分类',
  requirement: '生成需求方案 v1',
  solution: '编写解决方案与架构',
  tasks: '拆解任务清单与验收标准',
  execute: '执行具体开发任务',
  accept: '全量核验与交付验收',
};

export const GATE_STAGE_KEYS: readonly StageKey[] = ['requirement', 'solution', 'tasks', 'accept'];

/** In legend order. */
export const AGENT_STATUS_META: Record<AgentStatus, { label: string; badge: string; color: string }> = {
  working: { label: '工作中', badge: 'badge-info', color: 'var(--brand-1)' },
  done: { label: '已完成', badge: 'badge-success', color: 'var(--success)' },
  idle: { label: '待命', badge: '', color: 'var(--text-3)' },
  review: { label: '待审核', badge: 'badge-warn', color: 'var(--warn)' },
};

export const ORG_ROLES: Record<OrgRole, { label: string; className: string }> = {
  lead: { label: 'Lead · 统筹', className: 'role-lead' },
  builder: { label: 'Builder · 创造', className: 'role-builder' },
  seller: { label: 'Seller · 连接', className: 'role-seller' },
};

function stageAgentState(agent: StageAgent, position: number, stageIndex: number, finished: boolean) {
  if (finished || position < stageIndex) return { status: 'done' as const, progress: 100 };
  if (position > stageIndex) return { status: 'idle' as const, progress: 0 };
  const status = GATE_STAGE_KEYS.includes(agent.stageKey) ? ('review' as const) : ('working' as const);
  return { status, progress: agent.currentProgress };
}

export function buildAgentRoster({
  stageIndex,
  cycle,
}: Pick<Workflow, 'stageIndex' | 'cycle'>): RosterAgent[] {
  const finished = stageIndex >= STAGE_COUNT;
  const round = cycle > 1 ? `（第 ${cycle} 轮）` : '';
  const lead: RosterAgent = {
    id: 'a0',
    name: '澄枢 · 总指挥',
    role: '总调度 · 统一编排全流程',
    orgRole: 'lead',
    stageKey: 'lead',
    ...(finished
      ? { status: 'done', task: '全流程已交付', progress: 100 }
      : {
          status: 'working',
          task: `统筹 6 阶段流程与全部 Agent${round}`,
          progress: Math.round((stageIndex / STAGE_COUNT) * 100),
        }),
  };
  const agents = STAGE_AGENTS.map(({ currentProgress: _progress, ...agent }, position) => ({
    ...agent,
    task: AGENT_STAGE_TASKS[agent.stageKey] + round,
    ...stageAgentState(STAGE_AGENTS[position], position, stageIndex, finished),
  }));
  return [lead, ...agents];
}
