// The activity trail as timeline cards: what kind of step each record is, who did it and when.
import type { BoardActivity, BoardTime } from '../../api/board';
import type { ExecutionEvent } from '../../api/eventStream';

import { epochDateOf } from '../../lib/readers';
import { createActorTally } from './actorTally';
import { perRecord, perRecordAt } from './perRecord';
import { paragraphText } from './shortTexts';
import { nameText } from '../../lib/cutText';

export type ActivityKind = 'done' | 'fail' | 'running' | 'paused' | 'pending' | 'skipped';

export const ACTIVITY_GLYPHS: Record<ActivityKind, string> = {
  done: '✓',
  fail: '✕',
  running: '▶',
  paused: '⏸',
  pending: '⧗',
  skipped: '⊘',
};

export const ACTIVITY_KIND_LABELS: Record<ActivityKind, string> = {
  done: '完成',
  fail: '失败',
  running: '进行中',
  paused: '受阻',
  pending: '待判',
  skipped: '跳过',
};

export interface ActivityCard {
  id: string;
  kind: ActivityKind;
  glyph: string;
  kindLabel: string;
  tsLabel: string;
  who: string;
  action: string;
  detail: string;
  evidenceId?: string;
}

// Tried in this order; the first match decides.
const KIND_PATTERNS: [ActivityKind, RegExp][] = [
  ['fail', /fail|error|reject|deny|不过|失败|驳回|否决|错误|critic.*bad/],
  ['done', /done|success|pass|完成|通过|成功|已写入|written|write|写入|生成|generated|settle/],
  ['running', /running|doing|start|exec|assign|派工|执行|开工|enqueue/],
  ['paused', /block|pause|受阻|阻塞|暂停/],
  ['skipped', /skip|跳过|noop|ignored/],
];

export function classifyActivity(text: string): ActivityKind {
  const lower = (text ?? '').toLowerCase();
  if (!lower) return 'pending';
  return KIND_PATTERNS.find(([, pattern]) => pattern.test(lower))?.[0] ?? 'pending';
}

/** The kind of a board activity, read from its type, action and detail. */
export const classifyBoardActivity = perRecord((activity: BoardActivity): ActivityKind =>
  classifyActivity(activityText(activity)),
);

/** Type, action and detail joined with spaces, as the classifying patterns read them. */
export const activityText = (activity: BoardActivity): string =>
  `${activity.type.trim()} ${activity.action.trim()} ${activity.detail.trim()}`;

const NO_TIME = '时间未记录';
const two = (n: number) => String(n).padStart(2, '0');

/** Epoch seconds (below 10^12), epoch milliseconds or a date text, as "MM-DD hh:mm:ss" local time. */
export function formatEventTime(value: BoardTime | null | undefined): string {
  const d = epochDateOf(value);
  if (!d) return NO_TIME;
  return `${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

export const eventToActivity = perRecord((event: ExecutionEvent): BoardActivity => ({
  ts: event.timestamp,
  type: event.action,
  action: event.action,
  actor: event.actor ?? '',
  owner: event.data?.owner ?? '',
  detail: event.detail ?? event.data?.detail ?? '',
  evidence_id: event.data?.evidence_id ?? '',
}));

export const eventsToActivities = (events: readonly ExecutionEvent[] = []): BoardActivity[] =>
  events.map((event) => eventToActivity(event));

export function buildActivityCard(activity: BoardActivity, index: number): ActivityCard {
  const action = activity.action.trim();
  const detail = activity.detail.trim();
  const type = activity.type.trim();
  const actor = activity.actor.trim();
  const owner = activity.owner.trim();
  const kind = classifyBoardActivity(activity);
  const evidenceId = activity.evidence_id || undefined;
  return {
    id: evidenceId ? `ev-${evidenceId}` : `act-${index}-${activity.ts ?? ''}-${action || type}`,
    kind,
    glyph: ACTIVITY_GLYPHS[kind],
    kindLabel: ACTIVITY_KIND_LABELS[kind],
    tsLabel: formatEventTime(activity.ts),
    who: nameText(actor && owner ? `${actor} → ${owner}` : actor || owner || '未标注执行人'),
    action: paragraphText(action || type || '未标注动作'),
    detail: paragraphText(detail),
    evidenceId,
  };
}

// A card's id holds its position only when the activity has no evidence id.
const cardAt = perRecordAt(buildActivityCard);

/** One card per activity; an activity seen before (at the same place, or with an evidence id) keeps its card. */
export const buildActivityCards = (activities: readonly BoardActivity[] = []): ActivityCard[] =>
  activities.map((activity, index) => cardAt(activity, activity.evidence_id ? 0 : index));

/** Every actor and data owner of the events, once each, in the order first seen. */
export function collectEventActors(events: readonly ExecutionEvent[] = []): string[] {
  const tally = createActorTally();
  for (const event of events) tally.add(event);
  return [...tally.actors()];
}
