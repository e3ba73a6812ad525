// The interview with the platform's AI requirements consultant: session, turns, the generated stage
// documents and the decisions on them.
import { enc, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';

export type ArtifactKind = 'requirements_report' | 'solution' | 'task_list';
export type ArtifactDecision = 'accept' | 'reject';

export interface InterviewSession {
  ok: boolean;
  session_id: string;
  reply?: string;
}

export interface InterviewReply {
  text: string;
}

export interface ArtifactResult {
  ok: boolean;
  artifact: Record<string, unknown> | null;
}

const INTERVIEW = '/api/v1/vra/interview';
const sessionPath = (sessionId: string) => `${INTERVIEW}/${enc(sessionId)}`;

type Body = Record<string, unknown>;

export async function createInterviewSession(): Promise<InterviewSession> {
  const body = await fetchApi<InterviewSession>(`${INTERVIEW}/session`, { method: 'POST' });
  if (!body?.ok || !body.session_id) throw new Error('访谈会话创建失败');
  return body;
}

/** The number of company experiences consulted travels only as a prefix of the text. */
export async function postInterviewTurn(
  sessionId: string,
  text: string,
  experiences?: readonly unknown[],
): Promise<InterviewReply> {
  const prefix = experiences?.length ? `（参考${experiences.length}条企业经验）` : '';
  const body = await fetchApi<Body>(`${INTERVIEW}/turn`, {
    method: 'POST',
    body: jsonBody({ session_id: sessionId, text: prefix + text, modality: 'text' }),
  });
  if (body.ok === false) throw new Error(String(body.reason || '访谈回复失败，请重试'));
  return { text: String(body.reply || body.text || '') };
}

export function getInterviewArtifact(sessionId: string, kind: ArtifactKind): Promise<ArtifactResult> {
  return withFallback(
    async () => {
      const body = await fetchApi<Body>(`${sessionPath(sessionId)}/artifacts/${kind}`);
      return { ok: okOnlyWhenTrue(body), artifact: (body.artifact as ArtifactResult['artifact']) ?? null };
    },
    () => ({ ok: false, artifact: null }),
  );
}

export async function generateInterviewArtifacts(sessionId: string): Promise<{ ok: boolean }> {
  const body = await fetchApi(`${sessionPath(sessionId)}/artifacts`, { method: 'POST' });
  return { ok: okOnlyWhenTrue(body) };
}

export async function postArtifactDecision(
  sessionId: string,
  kind: ArtifactKind,
  decision: ArtifactDecision,
  reason: string,
): Promise<{ ok: boolean }> {
  const body = await fetchApi(`${sessionPath(sessionId)}/artifacts/decision`, {
    method: 'POST',
    body: jsonBody({ kind, decision, reason }),
  });
  return { ok: okOnlyWhenTrue(body) };
}
