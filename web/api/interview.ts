// The interview with the platform's AI requirements consultant: session, turns, the generated stage
// documents and the decisions on them. Every answer is read here: pages get texts and flags only.
import { enc, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';
import { optionalTextOf, recordOf, textOf } from '../lib/readers';
import { readArtifactDocument, type ArtifactDocument } from './interviewArtifact';
import { idOf } from '../lib/platformId';

export type ArtifactKind = 'requirements_report' | 'solution' | 'task_list';
export type ArtifactDecision = 'accept' | 'reject';

export interface InterviewSession {
  ok: true;
  session_id: string;
  /** The consultant's opening line, when the platform sent one as text. */
  reply?: string;
}

export interface InterviewReply {
  text: string;
}

export interface ArtifactResult {
  ok: boolean;
  /** The stage document as the artifact viewer draws it; null without one. */
  artifact: ArtifactDocument | null;
}

const INTERVIEW = '/api/v1/vra/interview';
const sessionPath = (sessionId: string) => `${INTERVIEW}/${enc(sessionId)}`;

const SESSION_FAILED = '访谈会话创建失败';
const TURN_FAILED = '访谈回复失败，请重试';

/** A new session; raises unless the platform confirmed it and named its id as text. */
export async function createInterviewSession(): Promise<InterviewSession> {
  const body = recordOf(await fetchApi(`${INTERVIEW}/session`, { method: 'POST' }));
  const sessionId = idOf(body.session_id);
  if (!okOnlyWhenTrue(body) || !sessionId) throw new Error(SESSION_FAILED);
  const reply = optionalTextOf(body.reply);
  return reply ? { ok: true, session_id: sessionId, reply } : { ok: true, session_id: sessionId };
}

/** The number of company experiences consulted travels only as a prefix of the text. */
export async function postInterviewTurn(
  sessionId: string,
  text: string,
  experiences?: readonly unknown[],
): Promise<InterviewReply> {
  const prefix = experiences?.length ? `（参考${experiences.length}条企业经验）` : '';
  const body = recordOf(
    await fetchApi(`${INTERVIEW}/turn`, {
      method: 'POST',
      body: jsonBody({ session_id: sessionId, text: prefix + text, modality: 'text' }),
    }),
  );
  const reply = textOf(body.reply) || textOf(body.text);
  // A turn answered without a reply is no turn: the chat shows the failure, never an empty line.
  if (body.ok === false || !reply) throw new Error(textOf(body.reason, TURN_FAILED));
  return { text: reply };
}

export function getInterviewArtifact(
  sessionId: string,
  kind: ArtifactKind,
  signal?: AbortSignal,
): Promise<ArtifactResult> {
  return withFallback(
    async () => {
      const body = recordOf(await fetchApi(`${sessionPath(sessionId)}/artifacts/${kind}`, { signal }));
      return { ok: okOnlyWhenTrue(body), artifact: readArtifactDocument(body.artifact) };
    },
    () => ({ ok: false, artifact: null }),
  );
}

export async function generateInterviewArtifacts(sessionId: string): Promise<{ ok: boolean }> {
  const body = recordOf(await fetchApi(`${sessionPath(sessionId)}/artifacts`, { method: 'POST' }));
  return { ok: okOnlyWhenTrue(body) };
}

export async function postArtifactDecision(
  sessionId: string,
  kind: ArtifactKind,
  decision: ArtifactDecision,
  reason: string,
): Promise<{ ok: boolean }> {
  const body = recordOf(
    await fetchApi(`${sessionPath(sessionId)}/artifacts/decision`, {
      method: 'POST',
      body: jsonBody({ kind, decision, reason }),
    }),
  );
  return { ok: okOnlyWhenTrue(body) };
}
