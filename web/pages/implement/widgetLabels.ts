import type { CSSProperties } from 'react';
import type { CareerEntry, MemberState, ProjectMember } from '../../api/projectMembers';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';

// The texts and looks the implementation widgets give to planned-file actions, member states and
// career entries.

export const FILE_ACTION_LABELS: Readonly<Record<string, string>> = {
  create: '新建',
  add: '新增',
  new: '新建',
  write: '写入',
  modify: '修改',
  update: '更新',
  edit: '编辑',
  overwrite: '覆盖',
  delete: '删除',
  remove: '删除',
};

/** The label of an action; an unknown action is shown as it is (cut for display), a missing one as "处理". */
export function fileActionLabel(action: string | null | undefined): string {
  if (!action) return '处理';
  return ownEntry(FILE_ACTION_LABELS, action) ?? cutText(action);
}

export interface MemberStateBadge {
  label: string;
  className: string;
  style?: CSSProperties;
}

export const MEMBER_STATE_BADGES: Readonly<Record<MemberState, MemberStateBadge>> = {
  // The pulse of a member at work is a class of the style sheet (kit.css).
  working: { label: '工作中', className: 'badge badge-info zaq-member-pulse' },
  blocked: { label: '受阻', className: 'badge badge-danger' },
  idle: {
    label: '待命',
    className: 'badge',
    style: { color: 'var(--text-3)', background: 'rgba(255, 255, 255, 0.06)' },
  },
};

/** The badge of a member state; anything unknown looks like `idle`. */
export function memberStateBadge(state: string): MemberStateBadge {
  return ownEntry(MEMBER_STATE_BADGES, state) ?? MEMBER_STATE_BADGES.idle;
}

export const CAREER_STATUS_LABELS: Readonly<Record<string, string>> = {
  done: '已完成',
  working: '进行中',
  review: '待核验',
  todo: '待执行',
  blocked: '受阻',
};

/** The label of a career status; an unknown one is shown as it is (cut for display), a missing one as "未知". */
export function careerStatusLabel(status: string | null | undefined): string {
  if (!status) return '未知';
  return ownEntry(CAREER_STATUS_LABELS, status) ?? cutText(status);
}

/** The member's three latest career entries, newest first; the member's own list is left as it is. */
export function recentCareer(member: Pick<ProjectMember, 'career'>): CareerEntry[] {
  return [...member.career].sort((a, b) => b.seq - a.seq).slice(0, 3);
}
