import { memo, useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { postBoardDecision } from '../../api/board';
import type { ExecutionEvent } from '../../api/eventStream';
import { FIGURE_UNAVAILABLE } from '../../kit/LoadFailedLine';
import { Icons, type IconName } from '../../kit/Icons';
import { useApp } from '../../state/AppStore';
import { WORKFLOW_STAGES } from '../../state/workflow';
import { ActivityTimeline } from './ActivityTimeline';
import { AgentDrawer } from './AgentDrawer';
import { AgentGroupChat } from './AgentGroupChat';
import { AGENT_STATUS_META, buildAgentRoster, type RosterAgent } from './agentRoster';
import { AssignmentPanel } from './AssignmentPanel';
import { buildActivityCards, eventsToActivities } from './activityCards';
import { buildAssignmentEdges, buildDecisionCards, type BoardDecisionCard } from './boardCards';
import { DecisionCardList, type DecisionAction } from './DecisionCardList';
import { DemandContextBar } from './DemandContextBar';
import { PIPELINE_STEPS, describeConnection } from './executionFeed';
import { HandoffBanner } from './HandoffBanner';
import { OrgChartPanel } from './OrgChartPanel';
import { PipelineView } from './PipelineView';
import { TaskBoardPanel } from './TaskBoardPanel';
import { useBoard } from './useBoard';
import { useExecutionFeed } from './useExecutionFeed';
import { useTaskBoard } from './useTaskBoard';
import { readVisualInputs } from './visualInputs';
import { WorkforceStrip } from './WorkforceStrip';

const STAGE_LABELS = WORKFLOW_STAGES.map((stage) => stage.label);
const NO_EVENTS: ExecutionEvent[] = [];

// Every event renders the page; each widget renders again only when what it shows has changed.
const Timeline = memo(ActivityTimeline);
const Assignments = memo(AssignmentPanel);
const Decisions = memo(DecisionCardList);
const GroupChat = memo(AgentGroupChat);
const Workforce = memo(WorkforceStrip);
const TaskBoard = memo(TaskBoardPanel);
const OrgChart = memo(OrgChartPanel);
const Pipeline = memo(PipelineView);
const ContextBar = memo(DemandContextBar);
const Handoff = memo(HandoffBanner);

function Panel({
  icon,
  title,
  badge,
  children,
}: {
  icon: IconName;
  title: string;
  badge?: string;
  children: ReactNode;
}) {
  const Icon = Icons[icon];
  return (
    <section className="viz-section glass">
      <div className="viz-title">
        <Icon size={18} />
        {title}
        {badge && <span className="badge badge-info">{badge}</span>}
      </div>
      {children}
    </section>
  );
}

/** A count shown in a panel's badge: unknown ("—") when the panel is empty for a failed load. */
const countText = (count: number, failed: boolean): string =>
  failed && count === 0 ? FIGURE_UNAVAILABLE : String(count);

function decisionTypeOf(card: BoardDecisionCard, action: DecisionAction): string {
  if (action.kind === 'reject' || action.kind === 'supplement') return action.kind;
  return card.decisionType || 'choice';
}

/** The local requirement workflow above, the platform project's real execution below. */
export function ExecutionVisualizationPage({ onGoStage }: { onGoStage: (stage: string) => void }) {
  const { wf, stageIndex, cycle } = useApp();
  const [inputs] = useState(readVisualInputs);
  const { pid, activeDemand } = inputs;
  const { tasks, failed: tasksFailed, loading: tasksLoading, reloadTasks } = useTaskBoard();
  const { board, reloadBoard } = useBoard(pid);
  const feed = useExecutionFeed(pid, { reloadTasks, reloadBoard, followEvents: board.activity.length === 0 });
  const [chatCollapsed, setChatCollapsed] = useState(true);
  const [busyKeys, setBusyKeys] = useState<string[]>([]);
  const [failedKeys, setFailedKeys] = useState<string[]>([]);
  const [selectedAgent, setSelectedAgent] = useState<RosterAgent | null>(null);

  useEffect(() => {
    reloadTasks();
  }, [reloadTasks]);

  const roster = useMemo(() => buildAgentRoster(wf), [wf]);
  // The stream's events make the trail only while the board has no activity of its own.
  const trailEvents = board.activity.length > 0 ? NO_EVENTS : feed.events;
  const trail = useMemo(
    () => (board.activity.length > 0 ? board.activity : eventsToActivities(trailEvents)),
    [board.activity, trailEvents],
  );
  const timeline = useMemo(() => buildActivityCards(trail), [trail]);
  const edges = useMemo(() => buildAssignmentEdges(board.assignments, trail), [board.assignments, trail]);
  const decisions = useMemo(
    () => buildDecisionCards(board.decisions, board.activity),
    [board.decisions, board.activity],
  );

  const submitDecision = useCallback(
    async (card: BoardDecisionCard, action: DecisionAction) => {
      if (!pid) return;
      const others = (keys: string[]) => keys.filter((key) => key !== card.key);
      setBusyKeys((keys) => [...keys, card.key]);
      setFailedKeys(others);
      const confirmed = await postBoardDecision({
        pid,
        decision_type: decisionTypeOf(card, action),
        choice: action.choice,
        content: action.content,
      });
      setBusyKeys(others);
      if (!confirmed) setFailedKeys((keys) => [...others(keys), card.key]);
      reloadBoard();
    },
    [pid, reloadBoard],
  );
  const onSubmit = useCallback(
    (card: BoardDecisionCard, action: DecisionAction) => void submitDecision(card, action),
    [submitDecision],
  );
  const toggleChat = useCallback(() => setChatCollapsed((collapsed) => !collapsed), []);
  const failed = (list: (typeof board.failed)[number]) => board.failed.includes(list);
  const edgesFailed = failed('assignments');
  const trailFailed = failed('activity');

  return (
    <div className="visual">
      <div className="visual-head">
        <div>
          <h2>执行可视化</h2>
          <div className="dim">所有 Agent 工作实时可视化 · 系统按任务自动生成扁平组织架构</div>
        </div>
        <div className="visual-legend">
          {Object.values(AGENT_STATUS_META).map((meta) => (
            <span key={meta.label}>
              <span className="visual-legend-dot" style={{ background: meta.color }} />
              {meta.label}
            </span>
          ))}
          <span className="dim">角色：Lead 统筹 · Builder 创造 · Seller 连接</span>
        </div>
      </div>
      <ContextBar title={activeDemand?.title ?? ''} pid={activeDemand?.pid || pid} onGoStage={onGoStage} />
      <div className="visual-note">
        上层：需求全流程（访谈/方案/任务/验收）｜下层：当前执行进度（仅来自云端真实事件）
      </div>
      <Handoff active={feed.pipelineStep >= 0} />
      <Workforce agents={board.agents} connected={feed.connection === 'live'} failed={failed('agents')} />
      <Panel icon="Flow" title="需求全流程导航">
        <Pipeline
          labels={STAGE_LABELS}
          step={stageIndex}
          note="本地需求流程导航（非执行进度，与下层真实事件无关）"
        />
      </Panel>
      <Panel icon="Flow" title="真实执行流水线">
        <Pipeline
          labels={PIPELINE_STEPS}
          step={feed.pipelineStep}
          note={describeConnection(feed.connection)}
          waitingText="等待真实事件：收到事件前所有步骤保持待开始"
        />
      </Panel>
      <OrgChart roster={roster} cycle={cycle} actors={feed.actors} onOpen={setSelectedAgent} />
      <TaskBoard tasks={tasks} failed={tasksFailed} loading={tasksLoading} />
      <Panel icon="Arrow" title="实时派工关系" badge={`${countText(edges.length, edgesFailed)} 条`}>
        <Assignments items={edges} failed={edgesFailed} />
      </Panel>
      <Panel
        icon="Clock"
        title="活动留痕时间线"
        badge={`${countText(timeline.length, trailFailed)} 条真实动作`}
      >
        <Timeline cards={timeline} failed={trailFailed} />
      </Panel>
      <Decisions cards={decisions} busyKeys={busyKeys} failedKeys={failedKeys} onSubmit={onSubmit} />
      {selectedAgent && <AgentDrawer agent={selectedAgent} onClose={() => setSelectedAgent(null)} />}
      <GroupChat
        messages={board.messages}
        collapsed={chatCollapsed}
        onToggle={toggleChat}
        failed={failed('messages')}
      />
    </div>
  );
}
