// The execution board of one project: agents, who assigns whom, the activity trail, decisions
// that need a human and the agents' group chat. None of these requests raises: a failed list is
// an empty list (and the board says which lists failed), a failed decision is false. Every record
// is read field by field where it enters: texts, finite numbers and lists of texts only.
import { API_BASE } from './config';
import { enc, jsonBody, loadedList, okUnlessFalse } from './conventions';
import { fetchTextsOffThread, type OffThreadAnswer } from './offThreadFetch';
import { createRecentMap } from '../lib/recentMap';
import { createRepeatedRecordReader } from '../lib/repeatedRecords';
import { buildHeaders, isSuccessStatus, offThreadRequest, parseJsonText } from './request';
import { recordsOf, shapeOf, textOf, textsOf, timeOf, type PlatformTime } from '../lib/readers';
import { idOf } from '../lib/platformId';

/** Epoch seconds, epoch milliseconds or a date text. */
export type BoardTime = PlatformTime;

/** A list of names, or one text: the JSON text of such a list, or one name. */
const mentionsOf = (value: unknown): string[] | string =>
  Array.isArray(value) ? textsOf(value) : textOf(value);

/** The texts of a list; nothing when the value is no list. */
const choicesOf = (value: unknown): string[] | undefined =>
  Array.isArray(value) ? textsOf(value) : undefined;

export interface BoardActivity {
  ts?: BoardTime;
  type: string;
  action: string;
  actor: string;
  owner: string;
  detail: string;
  /** A text or number id as text; empty when there is none. */
  evidence_id: string;
}

export interface BoardAgent {
  name: string;
  status: string;
}

export interface BoardAssignment {
  from: string;
  to: string;
  action: string;
}

export interface BoardMessage {
  sender_name: string;
  role: string;
  content: string;
  created_at?: BoardTime;
  /** A list of names, or one text: the JSON text of such a list, or one name. */
  mentions_json: string[] | string;
}

export interface BoardDecision {
  id: string;
  /** Answered when it contains resolved, done, answered or closed, in any letter case. */
  status: string;
  /** The texts of the platform's list; absent when it sent no list. */
  choices?: string[];
  /** One choice, for a decision without a list of them; empty when none. */
  choice: string;
  decision_type: string;
  prompt: string;
  content: string;
  source: string;
}

const ACTIVITY_FIELDS = {
  ts: timeOf,
  type: textOf,
  action: textOf,
  actor: textOf,
  owner: textOf,
  detail: textOf,
  evidence_id: idOf,
};
const AGENT_FIELDS = { name: textOf, status: textOf };
const ASSIGNMENT_FIELDS = { from: textOf, to: textOf, action: textOf };
const MESSAGE_FIELDS = {
  sender_name: textOf,
  role: textOf,
  content: textOf,
  created_at: timeOf,
  mentions_json: mentionsOf,
};
const DECISION_FIELDS = {
  id: idOf,
  status: textOf,
  choices: choicesOf,
  choice: textOf,
  decision_type: textOf,
  prompt: textOf,
  content: textOf,
  source: textOf,
};

export interface BoardLists {
  activity: BoardActivity[];
  agents: BoardAgent[];
  assignments: BoardAssignment[];
  messages: BoardMessage[];
  decisions: BoardDecision[];
}
export type BoardListName = keyof BoardLists;

export interface BoardData extends BoardLists {
  /** The lists whose load failed: no answer, a refusal, or an answer without a list of items. */
  failed: readonly BoardListName[];
}

export interface BoardDecisionRequest {
  pid: string;
  decision_type: string;
  /** Left out when the user chose none. */
  choice?: string;
  content: string;
}

export const EMPTY_BOARD: BoardData = {
  activity: [],
  agents: [],
  assignments: [],
  messages: [],
  decisions: [],
  failed: [],
};
export const BOARD_BASE = '/api/v1/vra/board';

interface BoardList<T> {
  /** The list's path and query; `limit` is left at the list's default when not given. */
  path: (pid: string, limit?: number) => string;
  /** One item that is a record, read. */
  readOne: (item: Record<string, unknown>) => T;
}

const BOARD_LISTS: { [Name in BoardListName]: BoardList<BoardLists[Name][number]> } = {
  activity: {
    path: (pid, limit = 200) => `/activity?pid=${enc(pid)}&limit=${limit}`,
    readOne: (item) => shapeOf(item, ACTIVITY_FIELDS),
  },
  agents: { path: (pid) => `/agents?pid=${enc(pid)}`, readOne: (item) => shapeOf(item, AGENT_FIELDS) },
  assignments: {
    path: (pid) => `/assignments?pid=${enc(pid)}`,
    readOne: (item) => shapeOf(item, ASSIGNMENT_FIELDS),
  },
  messages: {
    path: (pid, limit = 100) => `/messages?pid=${enc(pid)}&limit=${limit}`,
    readOne: (item) => shapeOf(item, MESSAGE_FIELDS),
  },
  decisions: {
    path: (pid) => `/decisions?pid=${enc(pid)}`,
    readOne: (item) => shapeOf(item, DECISION_FIELDS),
  },
};
/** The board's lists, in the order they load. */
export const LIST_NAMES = Object.keys(BOARD_LISTS) as BoardListName[];

/** The records of a list's items as the board reads them: items that are no records are skipped. */
export const readBoardList = <Name extends BoardListName>(name: Name, items: unknown): BoardLists[Name] =>
  recordsOf(items).map(BOARD_LISTS[name].readOne) as BoardLists[Name];

/** The read items of one list; null when its load failed. */
type ListAnswer = readonly unknown[] | null;

interface RememberedList {
  /** The last answer's text and what it gave. */
  text: string;
  items: ListAnswer;
  /** Reads the list's next answer, taking over the records of the items it repeats. */
  read: (items: readonly unknown[]) => unknown[];
}

// The last answer of each list: an answer that repeats it gives the very same list, and one that
// repeats some of its items keeps their records, so that the board recognises what is unchanged
// without comparing it. Only the lists of the last few boards are kept (the least recently used go
// first), so a long session visiting many projects does not pile up their answers.
const REMEMBERED_LISTS = 20;
const lastAnswers = createRecentMap<string, RememberedList>(REMEMBERED_LISTS);

/** The `items` of a 2xx answer with a JSON body, read; null for any other answer, and for `ok` false. */
function itemsOfAnswer(url: string, answer: OffThreadAnswer, name: BoardListName): ListAnswer {
  if ('error' in answer || !isSuccessStatus(answer.status)) return null;
  const last = lastAnswers.get(url);
  const read = last?.read ?? createRepeatedRecordReader<unknown>((items) => readBoardList(name, items));
  let items: ListAnswer;
  if (last?.text === answer.text) items = last.items;
  else {
    const list = loadedList(parseJsonText(answer.text));
    items = list ? read(list) : null;
  }
  lastAnswers.set(url, { text: answer.text, items, read });
  return items;
}

/** The named lists of a project, requested together; a cancelled or failed request gives null. */
async function loadLists(
  pid: string,
  names: readonly BoardListName[],
  limit?: number,
  signal?: AbortSignal,
): Promise<ListAnswer[]> {
  if (typeof fetch !== 'function') return names.map(() => null);
  const requests = names.map((name) => offThreadRequest(BOARD_BASE + BOARD_LISTS[name].path(pid, limit)));
  try {
    const answers = await fetchTextsOffThread(requests, signal);
    return answers.map((answer, i) => itemsOfAnswer(requests[i].url, answer, names[i]));
  } catch {
    return names.map(() => null);
  }
}

const listAt = async <Name extends BoardListName>(
  name: Name,
  pid: string,
  limit?: number,
  signal?: AbortSignal,
): Promise<BoardLists[Name]> => ((await loadLists(pid, [name], limit, signal))[0] ?? []) as BoardLists[Name];

export const listBoardActivity = (pid: string, limit = 200, signal?: AbortSignal) =>
  listAt('activity', pid, limit, signal);
export const listBoardAgents = (pid: string, signal?: AbortSignal) =>
  listAt('agents', pid, undefined, signal);
export const listBoardAssignments = (pid: string, signal?: AbortSignal) =>
  listAt('assignments', pid, undefined, signal);
export const listBoardMessages = (pid: string, limit = 100, signal?: AbortSignal) =>
  listAt('messages', pid, limit, signal);
export const listBoardDecisions = (pid: string, signal?: AbortSignal) =>
  listAt('decisions', pid, undefined, signal);

/**
 * The named lists of a project (all five by default) with their default limits, requested together;
 * `signal` cancels them. The lists not named are empty and never counted as failed.
 */
export async function loadBoardData(
  pid: string,
  signal?: AbortSignal,
  names: readonly BoardListName[] = LIST_NAMES,
): Promise<BoardData> {
  const answers = await loadLists(pid, names, undefined, signal);
  const lists = Object.fromEntries(names.map((name, i) => [name, answers[i] ?? []]));
  return { ...EMPTY_BOARD, ...lists, failed: names.filter((_, i) => answers[i] === null) };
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
    const text = await response.text();
    const answer = text ? parseJsonText(text) : undefined;
    return answer !== undefined && answer !== null && okUnlessFalse(answer);
  } catch {
    return false;
  }
}
