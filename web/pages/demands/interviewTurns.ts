// The turn history of an interview session as the demand's clarification chat shows it. The history
// is read with a request of its own, with the platform's usual headers and failure texts.
import { API_BASE } from '../../api/config';
import { enc } from '../../api/conventions';
import { buildHeaders, failureText, isSuccessStatus, readJsonBody } from '../../api/request';
import { textOf } from '../../lib/readers';

export interface InterviewTurn {
  seq: number;
  role: string;
  content: string;
  state?: string;
  modality?: string;
}

const TURN_ROLE_LABELS: Readonly<Record<string, string>> = { user: '我', assistant: '助手' };

/** "我" and "助手"; another role shows as itself, an empty one as the assistant. */
export const turnRoleLabel = (role: string): string =>
  (Object.hasOwn(TURN_ROLE_LABELS, role) ? TURN_ROLE_LABELS[role] : role) || TURN_ROLE_LABELS.assistant;

export function normalizeInterviewTurn(raw: unknown, position: number): InterviewTurn {
  const r = (raw && typeof raw === 'object' ? raw : {}) as Record<string, unknown>;
  const turn: InterviewTurn = {
    seq: typeof r.seq === 'number' ? r.seq : position,
    role: typeof r.role === 'string' ? r.role : 'assistant',
    content: textOf(r.content),
  };
  if (typeof r.state === 'string') turn.state = r.state;
  if (typeof r.modality === 'string') turn.modality = r.modality;
  return turn;
}

/** A new list with the turn appended after the highest seq (a seq that is no number counts as 0). */
export function appendTurn(turns: readonly InterviewTurn[], role: string, content: string): InterviewTurn[] {
  const highest = turns.reduce((max, t) => Math.max(max, typeof t.seq === 'number' ? t.seq : 0), 0);
  return [...turns, { seq: highest + 1, role, content, state: 'ok' }];
}

export const appendUserTurn = (turns: readonly InterviewTurn[], text: string) =>
  appendTurn(turns, 'user', text);

/** The session's visible history, ascending by seq; cancelled turns are left out. Throws on failure. */
export async function getInterviewTurns(sessionId: string): Promise<InterviewTurn[]> {
  const id = sessionId.trim();
  if (!id) return [];
  const response = await fetch(`${API_BASE}/api/v1/vra/interview/${enc(id)}/turns`, {
    headers: buildHeaders(),
  });
  const parsed = await readJsonBody(response);
  const body = (parsed && typeof parsed === 'object' ? parsed : {}) as { ok?: unknown; turns?: unknown };
  if (!isSuccessStatus(response.status) || body.ok === false)
    throw new Error(failureText(response.status, body));
  const raw = Array.isArray(body.turns) ? body.turns : [];
  return raw
    .map(normalizeInterviewTurn)
    .filter((turn) => turn.state !== 'cancelled')
    .sort((a, b) => a.seq - b.seq);
}
