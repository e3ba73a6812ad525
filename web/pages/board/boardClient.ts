// The execution board of one project: agents, who assigns whom, the activity trail, decisions
// that need a human and the agents' group chat. None of these requests raises: a failed list is
// an empty list, a failed decision is false.
import { API_BASE } from '../../api/config';
import { enc, itemsOrEmpty, jsonBody } from '../../api/conventions';
import { buildHeaders, fetchApiResult, isSuccessStatus } from '../../api/request';

/** Epoch seconds, epoch milliseconds or a date text. */
export type BoardTime = number | string;

export interface BoardActivity {
  ts?: BoardTime;
  type?: string;
  action?: string;
  actor?: string;
  owner?: string;
  detail?: string;
  evidence_id?: string | number;
}

export interface BoardAgent {
  name?: string;
  status?: string;
}

export interface BoardAssignment {
  from?: string;
  to?: string;
  action?: string;
}

export interface BoardMessage {
  sender_name?: string;
  role?: string;
  content?: string;
  created_at?: BoardTime;
  /** A list of names, a JSON text of such a list, or one name. */
  mentions_json?: string[] | string;
}

export interface BoardDecision {
  id?: string;
  /** Answered when it contains resolved, done, answered or closed, in any letter case. */
  status?: string;
  choices?: unknown[];
  choice?: unknown;
  decision_type?: string;
  prompt?: string;
  content?: string;
  source?: string;
}

export interface BoardDecisionRequest {
  pid: string;
  decision_type: string;
  /** Left out when the user chose none. */
  choice?: unknown;
  content: string;
}

export interface BoardData {
  activity: BoardActivity[];
  agents: BoardAgent[];
  assignments: BoardAssignment[];
  messages: BoardMessage[];
  decisions: BoardDecision[];
}

export const EMPTY_BOARD: BoardData = {
  activity: [],
  agents: [],
  assignments: [],
  messages: [],
  decisions: [],
};
export const BOARD_BASE = '/api/v1/vra/board';

/** A 2xx answer's parsed body; null for any failure, a cancelled request included. */
async function fetchBoardJson(path: string, signal?: AbortSignal): Promise<unknown> {
  try {
    const { ok, data } = await fetchApiResult(BOARD_BASE + path, signal ? { signal } : {});
    return ok ? data : null;
  } catch {
    return null;
  }
}

const listOf = async <T>(path: string, signal?: AbortSignal): Promise<T[]> =>
  itemsOrEmpty(await fetchBoardJson(path, signal)) as T[];

export const listBoardActivity = (pid: string, limit = 200, signal?: AbortSignal) =>
  listOf<BoardActivity>(`/activity?pid=${enc(pid)}&limit=${limit}`, signal);
export const listBoardAgents = (pid: string, signal?: AbortSignal) =>
  listOf<BoardAgent>(`/agents?pid=${enc(pid)}`, signal);
export const listBoardAssignments = (pid: string, signal?: AbortSignal) =>
  listOf<BoardAssignment>(`/assignments?pid=${enc(pid)}`, signal);
export const listBoardMessages = (pid: string, limit = 100, signal?: AbortSignal) =>
  listOf<BoardMessage>(`/messages?pid=${enc(pid)}&limit=${limit}`, signal);
export const listBoardDecisions = (pid: string, signal?: AbortSignal) =>
  listOf<BoardDecision>(`/decisions?pid=${enc(pid)}`, signal);

/** The five lists of a project, requested together; `signal` cancels the requests. */
export async function loadBoardData(pid: string, signal?: AbortSignal): Promise<BoardData> {
  const [activity, agents, assignments, messages, decisions] = await Promise.all([
    listBoardActivity(pid, undefined, signal),
    listBoardAgents(pid, signal),
    listBoardAssignments(pid, signal),
    listBoardMessages(pid, undefined, signal),
    listBoardDecisions(pid, signal),
  ]);
  return { activity, agents, assignments, messages, decisions };
}

function parseOrNull(text: string): unknown {
  try {
    return text ? (JSON.parse(text) as unknown) : null;
  } catch {
    return null;
  }
}

/** True only for a 2xx answer with a body whose `ok` is not false. */
export async function postBoardDecision({
  pid,
  decision_type,
  choice,
  content,
}: BoardDecisionRequest): Promise<boolean> {
  try {
    const body =
      choice === undefined ? { pid, decision_type, content } : { pid, decision_type, choice, content };
    const response = await fetch(`${API_BASE}${BOARD_BASE}/decisions`, {
      method: 'POST',
      headers: buildHeaders(),
      body: jsonBody(body),
    });
    if (!isSuccessStatus(response.status)) return false;
    const answer = parseOrNull(await response.text());
    return answer !== null && (answer as { ok?: unknown }).ok !== false;
  } catch {
    return false;
  }
}
