// Handing one task to the real execution engine and reading its execution reference back. Both
// raise the failure text of a refused request; their answers are read here.
import { enc, jsonBody, okOnlyWhenTrue } from './conventions';
import { fetchApi } from './request';
import { optionalTextOf, recordOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface ArtifactRef {
  pid: string;
  engine: string;
  submitted_at: string;
}

export interface ExecutionSubmission {
  ok: boolean;
  /** Present only with a project id: a reference without one leads nowhere. */
  artifact_ref?: ArtifactRef;
  reason?: string;
}

export interface ExecutionArtifact {
  ok: boolean;
  artifact_ref?: ArtifactRef;
}

export interface ExecutionRequest {
  session_id: string;
  task_key: string;
  goal: string;
}

/** The reference as texts; none when it is no record or names no project. */
export function readArtifactRef(value: unknown): ArtifactRef | undefined {
  const ref = recordOf(value);
  const pid = idOf(ref.pid);
  return pid ? { pid, engine: textOf(ref.engine), submitted_at: textOf(ref.submitted_at) } : undefined;
}

function readExecutionAnswer(body: unknown): ExecutionSubmission {
  const record = recordOf(body);
  const answer: ExecutionSubmission = { ok: okOnlyWhenTrue(record) };
  const ref = readArtifactRef(record.artifact_ref);
  if (ref) answer.artifact_ref = ref;
  const reason = optionalTextOf(record.reason);
  if (reason) answer.reason = reason;
  return answer;
}

export async function submitExecution({
  session_id,
  task_key,
  goal,
}: ExecutionRequest): Promise<ExecutionSubmission> {
  const body = await fetchApi('/api/v1/vra/execution/submit', {
    method: 'POST',
    body: jsonBody({ session_id, task_key, goal }),
  });
  return readExecutionAnswer(body);
}

export async function getExecutionArtifact(
  taskKey: string,
  signal?: AbortSignal,
): Promise<ExecutionArtifact> {
  const { ok, artifact_ref } = readExecutionAnswer(
    await fetchApi(`/api/v1/vra/execution/${enc(taskKey)}/artifact`, { signal }),
  );
  return artifact_ref ? { ok, artifact_ref } : { ok };
}
