// Who assigns whom, which board agents are working, and the decisions that need a human.
import type { BoardActivity, BoardAgent, BoardAssignment, BoardDecision } from '../../api/board';
import { cutText } from '../../lib/cutText';
import { activityText, classifyBoardActivity, formatEventTime } from './activityCards';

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
function pairKey(from: string, to: string): { from: string; to: string } | null {
  const a = from.trim();
  const b = to.trim();
  if (!a && !b) return null;
  return { from: a || '未知', to: b || '未知' };
}

export function buildAssignmentEdges(
  assignments: readonly BoardAssignment[] = [],
  activities: readonly BoardActivity[] = [],
): AssignmentEdge[] {
  const activePairs = new Set<string>();
  for (const activity of activities) {
    const pair = pairKey(activity.actor, activity.owner);
    if (pair && classifyBoardActivity(activity) === 'running') activePairs.add(`${pair.from}→${pair.to}`);
  }
  const candidates = [
    ...assignments.map((a) => ({ pair: pairKey(a.from, a.to), action: a.action })),
    ...activities.map((a) => ({ pair: pairKey(a.actor, a.owner), action: a.action.trim() || a.type })),
  ];
  const edges = new Map<string, AssignmentEdge>();
  for (const { pair, action: rawAction } of candidates) {
    if (!pair) continue;
    const action = rawAction.trim();
    const key = `${pair.from}→${pair.to}|${action}`;
    if (edges.has(key)) continue;
    edges.set(key, {
      key,
      from: cutText(pair.from),
      to: cutText(pair.to),
      action: cutText(action || '未标注指令'),
      active: activePairs.has(`${pair.from}→${pair.to}`),
    });
  }
  return [...edges.values()];
}

const WORKING_STATUS = /working|running|active|busy|doing/;

export function describeBoardAgents(
  agents: readonly BoardAgent[] = [],
): { name: string; working: boolean }[] {
  return agents.map((agent) => ({
    name: cutText(agent.name.trim() || '未命名 Agent'),
    working: WORKING_STATUS.test(agent.status.toLowerCase()),
  }));
}

const RESOLVED_STATUS = /resolved|done|answered|closed/;

/** The decision's choices when it has a list of them, else its single choice; whole, as they are sent back. */
const choicesOf = (decision: BoardDecision): string[] =>
  decision.choices ?? (decision.choice ? [decision.choice] : []);

function recordDecisionCard(decision: BoardDecision, i: number): BoardDecisionCard {
  const status = decision.status.trim().toLowerCase() || 'pending';
  const content = decision.content.trim();
  return {
    key: `dec-${decision.id || i}`,
    decisionType: decision.decision_type.trim() || 'supplement',
    prompt: cutText(decision.prompt.trim() || content || '需你补充决策'),
    content: cutText(content),
    choices: choicesOf(decision),
    source: cutText(decision.source.trim() || '来自真实决策记录'),
    status: RESOLVED_STATUS.test(status) ? 'resolved' : 'pending',
  };
}

function activityDecisionCard(activity: BoardActivity, i: number): BoardDecisionCard {
  const action = activity.action.trim();
  const detail = activity.detail.trim();
  return {
    key: `act-dec-${i}-${activity.ts ?? ''}`,
    decisionType: 'choice',
    prompt: cutText(`AI 判定未通过或存在分歧，需你决策：${action || detail || '请补充判断'}`),
    content: cutText(detail),
    choices: [],
    source: `${cutText(activity.actor.trim() || '系统')} 于 ${formatEventTime(activity.ts)} 的真实事件`,
    status: 'pending',
  };
}

/** The board's decisions, then one card per activity that asks for a human decision. */
export function buildDecisionCards(
  decisions: readonly BoardDecision[] = [],
  activities: readonly BoardActivity[] = [],
): BoardDecisionCard[] {
  const fromActivities = activities.flatMap((activity, i) =>
    DECISION_NEEDED_PATTERN.test(activityText(activity).toLowerCase())
      ? [activityDecisionCard(activity, i)]
      : [],
  );
  return [...decisions.map(recordDecisionCard), ...fromActivities];
}
