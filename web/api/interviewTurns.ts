// The turn history of an interview session, as the demand's clarification chat reads it. The request
// is built here rather than through the request helpers, with the platform's usual headers and
// failure texts.
import { API_BASE } from './config';
import { enc } from './conventions';
import { fetchUncached } from './fetchText';
import { buildHeaders, failureText, isSuccessStatus, readJsonBody, unreadableAnswerText } from './request';
import { isPlainObject, listOf, numberOf, recordOf, textOf } from '../lib/readers';

export interface InterviewTurn {
  seq: number;
  role: string;
  content: string;
  state?: string;
  modality?: string;
}

export function normalizeInterviewTurn(raw: unknown, position: number): InterviewTurn {
  const r = recordOf(raw);
  const turn: InterviewTurn = {
    seq: numberOf(r.seq) ?? position,
    role: typeof r.role === 'string' ? r.role : 'assistant',
    content: textOf(r.content),
  };
  if (typeof r.state === 'string') turn.state = r.state;
  if (typeof r.modality === 'string') turn.modality = r.modality;
  return turn;
}

/**
 * The session's visible history, ascending by seq; cancelled turns are left out. Throws on failure,
 * also for a 2xx body that is not JSON (an empty body still counts as an empty history), and when
 * `signal` cancels the request.
 */
export async function getInterviewTurns(sessionId: string, signal?: AbortSignal): Promise<InterviewTurn[]> {
  const id = sessionId.trim();
  if (!id) return [];
  const response = await fetchUncached(`${API_BASE}/api/v1/vra/interview/${enc(id)}/turns`, {
    headers: buildHeaders(),
    signal,
  });
  const parsed = await readJsonBody(response);
  const body = recordOf(parsed);
  if (!isSuccessStatus(response.status) || body.ok === false)
    throw new Error(failureText(response.status, body));
  if (parsed === undefined) throw new Error(unreadableAnswerText(response.status));
  // Null items keep their place: a turn without seq is numbered by its position in the list.
  return listOf(body.turns)
    .map((turn, position) => (isPlainObject(turn) ? normalizeInterviewTurn(turn, position) : null))
    .filter((turn): turn is InterviewTurn => turn !== null && turn.state !== 'cancelled')
    .sort((a, b) => a.seq - b.seq);
}
