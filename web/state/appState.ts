import type { AppState, ChatMessage } from './types';
import { readUser } from './userRecord';
import { STAGE_COUNT, createWorkflow, type Review, type Workflow } from './workflow';
import { isPlainObject as isRecord, numberOf, ownEntry, recordsOf, shapesOf, textOf } from '../lib/readers';

export const APP_STATE_KEY = 'tavrine-vra-v0.1';

/** The current interview session id, written by the workbench and the demand detail. */
export const SESSION_ID_KEY = 'kvq_session_id';

/** Working keys that belong to the signed-in session and go with it at sign-out. */
export const SESSION_KEYS = [SESSION_ID_KEY, 'kvq_archive_ref', 'kvq_adopted_sp'] as const;

export const GREETING: ChatMessage = {
  id: 'm1',
  role: 'ai',
  text: '您好！我是澄枢需求顾问。请告诉我您想做一个什么样的项目或系统？',
  time: '09:30',
};

export function greetingChat(): ChatMessage[] {
  return [{ ...GREETING }];
}

export function defaultAppState(): AppState {
  return { user: null, wf: createWorkflow(), chat: greetingChat() };
}

type Stored = Record<string, unknown>;

const LEGACY_DECISIONS: Record<string, string> = { approved: 'accept', rejected: 'reject' };

const REVIEW_FIELDS = {
  id: textOf,
  cycle: numberOf,
  stage: textOf,
  decision: textOf,
  comment: textOf,
  time: textOf,
};

/** The record items of a stored review list, each field read as its type; other items are dropped. */
const readReviews = (value: unknown): Review[] =>
  shapesOf(value, REVIEW_FIELDS).map((review) => ({ ...review, cycle: review.cycle ?? 1 }));

function migrateLegacy(stored: Stored): AppState {
  return {
    user: readUser(stored.user),
    wf: {
      stageIndex: stored.stageIndex as number,
      cycle: (stored.cycle as number) || 1,
      reviews: readReviews(stored.reviews).map((review) => ({
        ...review,
        id: review.id || `legacy-${Math.random()}`,
        decision: ownEntry(LEGACY_DECISIONS, review.decision) ?? review.decision,
      })),
    },
    chat: readChat(stored.chat) ?? greetingChat(),
  };
}

/** A workflow with its stage and cycle in range; its reviews read as `readReviews`. */
function readWorkflow(wf: unknown): Workflow | null {
  if (!isRecord(wf)) return null;
  const { stageIndex, cycle } = wf;
  if (!Number.isInteger(stageIndex) || (stageIndex as number) < 0 || (stageIndex as number) > STAGE_COUNT) {
    return null;
  }
  if (!Number.isInteger(cycle) || (cycle as number) < 1 || !Array.isArray(wf.reviews)) return null;
  return { stageIndex: stageIndex as number, cycle: cycle as number, reviews: readReviews(wf.reviews) };
}

const CHAT_ROLES: readonly unknown[] = ['ai', 'user'];

/** The stored chat lines with a text and a known role, their id and time read as texts; null for no list. */
function readChat(value: unknown): ChatMessage[] | null {
  if (!Array.isArray(value)) return null;
  return recordsOf(value)
    .filter((line) => typeof line.text === 'string' && CHAT_ROLES.includes(line.role))
    .map((line) => ({
      id: textOf(line.id),
      role: line.role as ChatMessage['role'],
      text: line.text as string,
      time: textOf(line.time),
    }));
}

/**
 * A stored field of the wrong shape takes its default (a user that does not read is signed out),
 * and a malformed chat line or review is dropped with the rest kept; every other field is kept.
 */
function withValidFields(state: AppState): AppState {
  const defaults = defaultAppState();
  return {
    ...state,
    user: readUser(state.user),
    wf: readWorkflow(state.wf) ?? defaults.wf,
    chat: readChat(state.chat) ?? defaults.chat,
  };
}

/**
 * The start value from the stored text: the current form overlays the defaults, the older flat
 * form is migrated, anything else (nothing, not JSON, null, an unknown shape) gives the defaults.
 */
export function parseStoredAppState(text: string | null): AppState {
  if (text === null) return defaultAppState();
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return defaultAppState();
  }
  if (!isRecord(stored)) return defaultAppState();
  const record = stored as Stored;
  if (record.wf) return withValidFields({ ...defaultAppState(), ...record } as AppState);
  if ('stageIndex' in record) return withValidFields(migrateLegacy(record));
  return defaultAppState();
}
