import type { AppState, ChatMessage, Enterprise, User } from './types';
import { createWorkflow, type Review } from './workflow';
import { isPlainObject as isRecord } from '../lib/readers';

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

function migrateLegacy(stored: Stored): AppState {
  const reviews = Array.isArray(stored.reviews) ? (stored.reviews as unknown[]).filter(isRecord) : [];
  return {
    user: (stored.user as AppState['user']) ?? null,
    wf: {
      stageIndex: stored.stageIndex as number,
      cycle: (stored.cycle as number) || 1,
      reviews: reviews.map((r): Review => ({
        id: (r.id as string) ?? `legacy-${Math.random()}`,
        cycle: (r.cycle as number) ?? 1,
        stage: r.stage as string,
        decision: LEGACY_DECISIONS[r.decision as string] ?? (r.decision as string),
        comment: r.comment as string,
        time: r.time as string,
      })),
    },
    chat: (stored.chat as ChatMessage[]) ?? greetingChat(),
  };
}

const isWorkflow = (wf: unknown): boolean =>
  isRecord(wf) &&
  Number.isInteger(wf.stageIndex) &&
  (wf.stageIndex as number) >= 0 &&
  (wf.stageIndex as number) <= 6 &&
  Number.isInteger(wf.cycle) &&
  (wf.cycle as number) >= 1 &&
  Array.isArray(wf.reviews) &&
  wf.reviews.every(isRecord);

const isChatLine = (line: unknown): line is ChatMessage =>
  isRecord(line) && typeof line.text === 'string' && (line.role === 'ai' || line.role === 'user');

/** A stored user needs a phone; the enterprise may be missing (users without one exist). */
function readUser(user: unknown): User | null {
  if (!isRecord(user) || typeof user.phone !== 'string') return null;
  return {
    ...(user as unknown as User),
    enterprise: isRecord(user.enterprise) ? (user.enterprise as unknown as Enterprise) : null,
  };
}

/**
 * A stored field of the wrong shape takes its default, and a malformed chat line is dropped with
 * the rest of the chat kept; every other field is kept.
 */
function withValidFields(state: AppState): AppState {
  const defaults = defaultAppState();
  return {
    ...state,
    user: readUser(state.user),
    wf: isWorkflow(state.wf) ? state.wf : defaults.wf,
    chat: Array.isArray(state.chat) ? state.chat.filter(isChatLine) : defaults.chat,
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
