// Who assigns whom, which board agents are working, and the decisions that need a human.
import { activityText, classifyBoardActivity, formatEventTime } from './activityCards';
import type { BoardActivity, BoardAgent, BoardAssignment, BoardDecision } from './boardClient';
import { recordItems } from '../../lib/readers';
import { optionalId, trimmedText } from './boardText';

export interface AssignmentEdge {
  key: string;
  from: string;
  to: string;
  action: string;
  active: boolean;
}

export interface BoardDecisionCard {
  key: string;
  decisionType: string;
  prompt: string;
  content: string;
  choices: string[];
  source: string;
  status: 'pending' | 'resolved';
}

export const DECISION_NEEDED_PATTERN =
  /judge.?fail|judge.?reject|critic|conflict|disagree|needs?.?decision|需决策|判据待判|分歧|待你决定/;

/** "from→to", with "未知" for an empty name; none when both are empty. */
function pairKey(from: unknown, to: unknown): { from: string; to: string } | null {
  const a = trimmedText(from);
  const b = trimmedText(to);
  if (!a && !b) return null;
  return { from: a || '未知', to: b || '未知' };
}

export function buildAssignmentEdges(
  assignmentList: readonly BoardAssignment[] = [],
  activityList: readonly BoardActivity[] = [],
): AssignmentEdge[] {
  const assignments = recordItems(assignmentList);
  const activities = recordItems(activityList);
  const activePairs = new Set<string>();
  for (const activity of activities) {
    const pair = pairKey(activity.actor, activity.owner);
    if (pair && classifyBoardActivity(activity) === 'running') activePairs.add(`${pair.from}→${pair.to}`);
  }
  const candidates = [
    ...assignments.map((a) => ({ pair: pairKey(a.from, a.to), action: a.action })),
    ...activities
      .filter((a) => trimmedText(a.actor) || trimmedText(a.owner))
      .map((a) => ({ pair: pairKey(a.actor, a.owner), action: trimmedText(a.action) || a.type })),
  ];
  const edges = new Map<string, AssignmentEdge>();
  for (const { pair, action: rawAction } of candidates) {
    if (!pair) continue;
    const action = trimmedText(rawAction);
    const key = `${pair.from}→${pair.to}|${action}`;
    if (edges.has(key)) continue;
    edges.set(key, {
      key,
      ...pair,
      action: action || '未标注指令',
      active: activePairs.has(`${pair.from}→${pair.to}`),
    });
  }
  return [...edges.values()];
}

const WORKING_STATUS = /working|running|active|busy|doing/;

export function describeBoardAgents(
  agents: readonly BoardAgent[] = [],
): { name: string; working: boolean }[] {
  return recordItems(agents).map((agent) => ({
    name: trimmedText(agent.name) || '未命名 Agent',
    working: WORKING_STATUS.test(trimmedText(agent.status).toLowerCase()),
  }));
}

const RESOLVED_STATUS = /resolved|done|answered|closed/;

function choicesOf(decision: BoardDecision): string[] {
  if (Array.isArray(decision.choices)) return decision.choices.map((choice) => String(choice));
  return decision.choice === undefined || decision.choice === null ? [] : [String(decision.choice)];
}

function recordDecisionCard(decision: BoardDecision, i: number): BoardDecisionCard {
  const status = trimmedText(decision.status).toLowerCase() || 'pending';
  return {
    key: `dec-${optionalId(decision.id) ?? i}`,
    decisionType: trimmedText(decision.decision_type) || 'supplement',
    prompt: trimmedText(decision.prompt) || trimmedText(decision.content) || '需你补充决策',
    content: trimmedText(decision.content),
    choices: choicesOf(decision),
    source: trimmedText(decision.source) || '来自真实决策记录',
    status: RESOLVED_STATUS.test(status) ? 'resolved' : 'pending',
  };
}

function activityDecisionCard(activity: BoardActivity, i: number): BoardDecisionCard {
  const action = trimmedText(activity.action);
  const detail = trimmedText(activity.detail);
  return {
    key: `act-dec-${i}-${activity.ts ?? ''}`,
    decisionType: 'choice',
    prompt: `AI 判定未通过或存在分歧，需你决策：${action || detail || '请补充判断'}`,
    content: detail,
    choices: [],
    source: `${trimmedText(activity.actor) || '系统'} 于 ${formatEventTime(activity.ts)} 的真实事件`,
    status: 'pending',
  };
}

/** The board's decisions, then one card per activity that asks for a human decision. */
export function buildDecisionCards(
  decisions: readonly BoardDecision[] = [],
  activities: readonly BoardActivity[] = [],
): BoardDecisionCard[] {
  const fromActivities = recordItems(activities).flatMap((activity, i) =>
    DECISION_NEEDED_PATTERN.test(activityText(activity).toLowerCase())
      ? [activityDecisionCard(activity, i)]
      : [],
  );
  return [...recordItems(decisions).map(recordDecisionCard), ...fromActivities];
}
