// Status labels of demands and the rule of which statuses count as finished.
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';

export const DEMAND_STATUS_LABELS: Readonly<Record<string, string>> = {
  draft: '草稿',
  discussing: '讨论中',
  active: '进行中',
  done: '已完成',
  archived: '已归档',
};

export const FINISHED_DEMAND_STATUSES: readonly string[] = ['done', 'archived'];

export const isKnownStatus = (status: string): boolean => Object.hasOwn(DEMAND_STATUS_LABELS, status);

/** Every status that is not done or archived, an unknown one included, is unfinished. */
export const isUnfinished = (status: string): boolean => !FINISHED_DEMAND_STATUSES.includes(status);

/** The list's label: unknown statuses read "未知状态". */
export const listStatusLabel = (status: string): string =>
  ownEntry(DEMAND_STATUS_LABELS, status) ?? '未知状态';

/** The detail's label: an unknown status shows as itself (cut for display), an empty one as a draft. */
export function detailStatusLabel(status: string): string {
  if (!status) return DEMAND_STATUS_LABELS.draft;
  return ownEntry(DEMAND_STATUS_LABELS, status) ?? cutText(status);
}

/** "N 位参与人", or "参与人数未知" without a count. */
export const participantCountText = (count: number | undefined): string =>
  count === undefined ? '参与人数未知' : `${count} 位参与人`;
