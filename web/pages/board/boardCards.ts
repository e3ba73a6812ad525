// Who assigns whom, which board agents are working, and the decisions that need a human.
import type { BoardActivity, BoardAgent, BoardAssignment, BoardDecision } from '../../api/board';
import { nameText, paragraphText } from './shortTexts';
import { activityText, classifyBoardActivity, formatEventTime } from './activityCards';
import { perRecord, perRecordAt } from './perRecord';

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

interface EdgeCandidate {
  /** "from→to" of the trimmed names, with "未知" for an empty one. */
  names: string;
  key: string;
  from: string;
  to: string;
  action: string;
  /** The edge drawn for it, inactive and active, once made. */
  drawn: Partial<Record<'active' | 'idle', AssignmentEdge>>;
}

/** The edge a pair of names and an action would make; none when both names are empty. */
function edgeCandidate(fromName: string, toName: string, rawAction: string): EdgeCandidate | null {
  if (!fromName.trim() && !toName.trim()) return null;
  const from = fromName.trim() || '未知';
  const to = toName.trim() || '未知';
  const action = rawAction.trim();
  const names = `${from}→${to}`;
  return {
    names,
    key: `${names}|${action}`,
    from: nameText(from),
    to: nameText(to),
    action: nameText(action || '未标注指令'),
    drawn: {},
  };
}

const assignmentCandidate = perRecord((a: BoardAssignment) => edgeCandidate(a.from, a.to, a.action));
const activityCandidate = perRecord((a: BoardActivity) =>
  edgeCandidate(a.actor, a.owner, a.action.trim() || a.type),
);

/** The candidate's edge; the same object every time it is drawn in the same state. */
function edgeOf(candidate: EdgeCandidate, active: boolean): AssignmentEdge {
  const state = active ? 'active' : 'idle';
  const { key, from, to, action } = candidate;
  return (candidate.drawn[state] ??= { key, from, to, action, active });
}

export function buildAssignmentEdges(
  assignments: readonly BoardAssignment[] = [],
  activities: readonly BoardActivity[] = [],
): AssignmentEdge[] {
  const activePairs = new Set<string>();
  for (const activity of activities) {
    const candidate = activityCandidate(activity);
    if (candidate && classifyBoardActivity(activity) === 'running') activePairs.add(candidate.names);
  }
  const edges = new Map<string, AssignmentEdge>();
  const candidates = [...assignments.map(assignmentCandidate), ...activities.map(activityCandidate)];
  for (const candidate of candidates) {
    if (!candidate || edges.has(candidate.key)) continue;
    edges.set(candidate.key, edgeOf(candidate, activePairs.has(candidate.names)));
  }
  return [...edges.values()];
}

const WORKING_STATUS = /working|running|active|busy|doing/;

const describeAgent = perRecord((agent: BoardAgent) => ({
  name: nameText(agent.name.trim() || '未命名 Agent'),
  working: WORKING_STATUS.test(agent.status.toLowerCase()),
}));

export const describeBoardAgents = (
  agents: readonly BoardAgent[] = [],
): { name: string; working: boolean }[] => agents.map(describeAgent);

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
    prompt: paragraphText(decision.prompt.trim() || content || '需你补充决策'),
    content: paragraphText(content),
    choices: choicesOf(decision),
    source: nameText(decision.source.trim() || '来自真实决策记录'),
    status: RESOLVED_STATUS.test(status) ? 'resolved' : 'pending',
  };
}

function activityDecisionCard(activity: BoardActivity, i: number): BoardDecisionCard {
  const action = activity.action.trim();
  const detail = activity.detail.trim();
  return {
    key: `act-dec-${i}-${activity.ts ?? ''}`,
    decisionType: 'choice',
    prompt: paragraphText(`AI 判定未通过或存在分歧，需你决策：${action || detail || '请补充判断'}`),
    content: paragraphText(detail),
    choices: [],
    source: `${nameText(activity.actor.trim() || '系统')} 于 ${formatEventTime(activity.ts)} 的真实事件`,
    status: 'pending',
  };
}

const recordCardAt = perRecordAt(recordDecisionCard);
const activityCardAt = perRecordAt(activityDecisionCard);
const needsDecision = perRecord((activity: BoardActivity) =>
  DECISION_NEEDED_PATTERN.test(activityText(activity).toLowerCase()),
);

/** The board's decisions, then one card per activity that asks for a human decision. */
export function buildDecisionCards(
  decisions: readonly BoardDecision[] = [],
  activities: readonly BoardActivity[] = [],
): BoardDecisionCard[] {
  const fromActivities = activities.flatMap((activity, i) =>
    needsDecision(activity) ? [activityCardAt(activity, i)] : [],
  );
  return [...decisions.map((decision, i) => recordCardAt(decision, i)), ...fromActivities];
}
