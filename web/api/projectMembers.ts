// The agent members of a ZAQ project. This request is built here rather than through the request
// helpers because a refusal's text is read from the body's `message` first. Members and their
// career entries are read field by field; the texts only shown are cut for display.
import { API_BASE } from './config';
import { enc, errorMessage } from './conventions';
import { fetchUncached } from './fetchText';
import { buildHeaders, isSuccessStatus, readJsonBody, unreadableAnswerText } from './request';
import {
  figureOf,
  numberOf,
  recordOf,
  recordsOf,
  shownTextOf,
  textOf,
  timeOf,
  timeText,
  type PlatformTime,
} from '../lib/readers';
import { cutText } from '../lib/cutText';

export const MEMBER_STATES = ['idle', 'working', 'blocked'] as const;
export type MemberState = (typeof MEMBER_STATES)[number];

export interface CareerEntry {
  seq: number;
  task_id: string;
  status: string;
  /** A date-time text or epoch seconds or milliseconds, as sent; absent when none was. */
  at?: PlatformTime;
  files_count: number;
}

export interface ProjectMember {
  id: string;
  role: string;
  state: MemberState;
  persona: string;
  career: CareerEntry[];
  tasks_done: number;
}

export type ProjectMembers =
  { ok: true; project_id: string; count: number; members: ProjectMember[] } | { ok: false; error: string };

const isMemberState = (value: string): value is MemberState =>
  (MEMBER_STATES as readonly string[]).includes(value);

function normalizeCareerEntry(raw: unknown): CareerEntry {
  const entry = recordOf(raw);
  const normalized: CareerEntry = {
    seq: figureOf(entry.seq),
    task_id: shownTextOf(entry.task_id),
    status: shownTextOf(entry.status),
    files_count: figureOf(entry.files_count),
  };
  const at = timeOf(entry.at);
  if (at !== undefined && at !== '') normalized.at = at;
  return normalized;
}

/** A member; career entries that are no records (null among them) are left out, not drawn empty. */
export function normalizeProjectMember(raw: unknown): ProjectMember {
  const member = recordOf(raw);
  const state = shownTextOf(member.state);
  return {
    id: shownTextOf(member.id),
    role: shownTextOf(member.role),
    state: isMemberState(state) ? state : 'idle',
    persona: shownTextOf(member.persona),
    career: recordsOf(member.career).map(normalizeCareerEntry),
    tasks_done: figureOf(member.tasks_done),
  };
}

/** The first of the body's `message`, `error` and `detail` that holds something, else "HTTP <status>". */
function refusalText(status: number, body: Record<string, unknown>): string {
  const found = [body.message, body.error, body.detail].map(shownTextOf).find(Boolean);
  return found ?? `HTTP ${status}`;
}

/** The team of the project; `signal` cancels the request (answered as a failure). */
export async function getProjectMembers(pid: unknown, signal?: AbortSignal): Promise<ProjectMembers> {
  const trimmed = textOf(pid).trim();
  if (!trimmed) return { ok: false, error: '缺少 pid' };
  let response: Response;
  try {
    response = await fetchUncached(`${API_BASE}/api/v1/vra/brain/zaq/projects/${enc(trimmed)}/members`, {
      headers: buildHeaders(),
      signal,
    });
  } catch (error) {
    return { ok: false, error: errorMessage(error) || '网络错误' };
  }
  const parsed = await readJsonBody(response);
  const body = recordOf(parsed);
  if (!isSuccessStatus(response.status)) return { ok: false, error: refusalText(response.status, body) };
  // A 2xx body that is not JSON says nothing about the team: it is a failure, not an empty team.
  if (parsed === undefined) return { ok: false, error: unreadableAnswerText(response.status) };
  const members = recordsOf(body.members).map(normalizeProjectMember);
  return {
    ok: true,
    project_id: textOf(body.project_id) || trimmed,
    count: numberOf(body.count) ?? members.length,
    members,
  };
}

/** The member card's failure line; empty when there is nothing to report. */
export function describeMembersError(result?: { ok: boolean; error?: string } | null): string {
  if (!result || result.ok) return '';
  return `员工列表加载失败：${result.error || '原因未知'}`;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

function utcText(date: Date): string {
  const day = `${date.getUTCFullYear()}-${twoDigits(date.getUTCMonth() + 1)}-${twoDigits(date.getUTCDate())}`;
  return `${day} ${twoDigits(date.getUTCHours())}:${twoDigits(date.getUTCMinutes())} UTC`;
}

/**
 * "2026-03-07 09:05 UTC" for a time (epoch seconds or milliseconds, or a date-time text); a text
 * that is no time as it is; "时间未知" for none, also for a number that is no time.
 */
export const formatUtcTime = (value: unknown): string => cutText(timeText(value, utcText)) || '时间未知';
