// The execution board of one project: agents, who assigns whom, the activity trail, decisions
// that need a human and the agents' group chat. None of these requests raises: a failed list is
// an empty list, a failed decision is false.
import { API_BASE } from '../../api/config';
import { enc, itemsOrEmpty, jsonBody } from '../../api/conventions';
import { fetchTextsOffThread, type OffThreadAnswer } from '../../api/offThreadFetch';
import { buildHeaders, isSuccessStatus, offThreadRequest, parseJsonText } from '../../api/request';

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

const BOARD_PATHS = {
  activity: (pid: string, limit: number) => `/activity?pid=${enc(pid)}&limit=${limit}`,
  agents: (pid: string) => `/agents?pid=${enc(pid)}`,
  assignments: (pid: string) => `/assignments?pid=${enc(pid)}`,
  messages: (pid: string, limit: number) => `/messages?pid=${enc(pid)}&limit=${limit}`,
  decisions: (pid: string) => `/decisions?pid=${enc(pid)}`,
};

// The last answer text of each list and its parse: an answer that repeats it gives the very same
// list, which the board recognises as unchanged without comparing it item by item. Only the lists of
// the last few boards are kept (the least recently used go first), so a long session visiting many
// projects does not pile up their answers.
const REMEMBERED_LISTS = 20;
const lastAnswers = new Map<string, { text: string; items: unknown[] }>();

function remember(url: string, answer: { text: string; items: unknown[] }): void {
  lastAnswers.delete(url);
  lastAnswers.set(url, answer);
  if (lastAnswers.size > REMEMBERED_LISTS) lastAnswers.delete(lastAnswers.keys().next().value!);
}

/** The `items` of a 2xx answer with a JSON body; an empty list for any other answer or failure. */
function itemsOfAnswer(url: string, answer: OffThreadAnswer): unknown[] {
  if ('error' in answer || !isSuccessStatus(answer.status)) return [];
  const last = lastAnswers.get(url);
  const items = last?.text === answer.text ? last.items : itemsOrEmpty(parseJsonText(answer.text));
  remember(url, { text: answer.text, items });
  return items;
}

/** The lists at `paths`, requested together; a cancelled or failed request gives an empty list. */
async function loadLists(paths: string[], signal?: AbortSignal): Promise<unknown[][]> {
  if (typeof fetch !== 'function') return paths.map(() => []);
  const requests = paths.map((path) => offThreadRequest(BOARD_BASE + path));
  try {
    const answers = await fetchTextsOffThread(requests, signal);
    return answers.map((answer, i) => itemsOfAnswer(requests[i].url, answer));
  } catch {
    return paths.map(() => []);
  }
}

const listOf = async <T>(path: string, signal?: AbortSignal): Promise<T[]> =>
  (await loadLists([path], signal))[0] as T[];

export const listBoardActivity = (pid: string, limit = 200, signal?: AbortSignal) =>
  listOf<BoardActivity>(BOARD_PATHS.activity(pid, limit), signal);
export const listBoardAgents = (pid: string, signal?: AbortSignal) =>
  listOf<BoardAgent>(BOARD_PATHS.agents(pid), signal);
export const listBoardAssignments = (pid: string, signal?: AbortSignal) =>
  listOf<BoardAssignment>(BOARD_PATHS.assignments(pid), signal);
export const listBoardMessages = (pid: string, limit = 100, signal?: AbortSignal) =>
  listOf<BoardMessage>(BOARD_PATHS.messages(pid, limit), signal);
export const listBoardDecisions = (pid: string, signal?: AbortSignal) =>
  listOf<BoardDecision>(BOARD_PATHS.decisions(pid), signal);

/** The five lists of a project, requested together in one batch; `signal` cancels the requests. */
export async function loadBoardData(pid: string, signal?: AbortSignal): Promise<BoardData> {
  const [activity, agents, assignments, messages, decisions] = await loadLists(
    [
      BOARD_PATHS.activity(pid, 200),
      BOARD_PATHS.agents(pid),
      BOARD_PATHS.assignments(pid),
      BOARD_PATHS.messages(pid, 100),
      BOARD_PATHS.decisions(pid),
    ],
    signal,
  );
  return { activity, agents, assignments, messages, decisions } as BoardData;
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
