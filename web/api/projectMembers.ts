// The agent members of a ZAQ project. This request is built here rather than through the request
// helpers because a refusal's text is read from the body's `message` first.
import { API_BASE } from './config';
import { enc, errorMessage } from './conventions';
import { buildHeaders, isSuccessStatus, readJsonBody } from './request';

export const MEMBER_STATES = ['idle', 'working', 'blocked'] as const;
export type MemberState = (typeof MEMBER_STATES)[number];

export interface CareerEntry {
  seq: number;
  task_id: string;
  status: string;
  at?: string;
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

type Raw = Record<string, unknown>;

const text = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

const numberOrZero = (value: unknown): number => {
  const number = Number(value);
  return Number.isNaN(number) ? 0 : number;
};

const isMemberState = (value: string): value is MemberState =>
  (MEMBER_STATES as readonly string[]).includes(value);

function normalizeCareerEntry(raw: unknown): CareerEntry {
  const entry = (raw ?? {}) as Raw;
  const normalized: CareerEntry = {
    seq: numberOrZero(entry.seq),
    task_id: text(entry.task_id),
    status: text(entry.status),
    files_count: numberOrZero(entry.files_count),
  };
  const at = text(entry.at);
  if (at) normalized.at = at;
  return normalized;
}

export function normalizeProjectMember(raw: unknown): ProjectMember {
  const member = (raw ?? {}) as Raw;
  const state = text(member.state);
  return {
    id: text(member.id),
    role: text(member.role),
    state: isMemberState(state) ? state : 'idle',
    persona: text(member.persona),
    career: Array.isArray(member.career) ? member.career.map(normalizeCareerEntry) : [],
    tasks_done: numberOrZero(member.tasks_done),
  };
}

/** The first of the body's `message`, `error` and `detail` that holds something, else "HTTP <status>". */
function refusalText(status: number, body: Raw): string {
  const found = [body.message, body.error, body.detail].map(text).find(Boolean);
  return found ?? `HTTP ${status}`;
}

export async function getProjectMembers(pid: unknown): Promise<ProjectMembers> {
  const trimmed = text(pid).trim();
  if (!trimmed) return { ok: false, error: '缺少 pid' };
  let response: Response;
  try {
    response = await fetch(`${API_BASE}/api/v1/vra/brain/zaq/projects/${enc(trimmed)}/members`, {
      headers: buildHeaders(),
    });
  } catch (error) {
    return { ok: false, error: errorMessage(error) || '网络错误' };
  }
  const parsed = await readJsonBody(response);
  const body = (parsed && typeof parsed === 'object' ? parsed : {}) as Raw;
  if (!isSuccessStatus(response.status)) return { ok: false, error: refusalText(response.status, body) };
  const members = Array.isArray(body.members) ? body.members.map(normalizeProjectMember) : [];
  return {
    ok: true,
    project_id: text(body.project_id) || trimmed,
    count: body.count === undefined || body.count === null ? members.length : (body.count as number),
    members,
  };
}

/** The member card's failure line; empty when there is nothing to report. */
export function describeMembersError(result?: { ok: boolean; error?: string } | null): string {
  if (!result || result.ok) return '';
  return `员工列表加载失败：${result.error || '原因未知'}`;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** "2026-03-07 09:05 UTC" for a date; the value itself when it is not one. */
export function formatUtcTime(value: unknown): string {
  if (value === undefined || value === null || value === '') return '时间未知';
  const date = new Date(value as string | number);
  if (Number.isNaN(date.getTime())) return String(value);
  const day = `${date.getUTCFullYear()}-${twoDigits(date.getUTCMonth() + 1)}-${twoDigits(date.getUTCDate())}`;
  return `${day} ${twoDigits(date.getUTCHours())}:${twoDigits(date.getUTCMinutes())} UTC`;
}
