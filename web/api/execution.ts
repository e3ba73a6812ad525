// Handing one task to the real execution engine and reading its execution reference back. Both
// raise the failure text of a refused request; their answers are the platform's bodies, unchanged.
import { enc, jsonBody } from './conventions';
import { fetchApi } from './request';

export interface ArtifactRef {
  pid: string;
  engine: string;
  submitted_at: string;
}

export interface ExecutionSubmission {
  ok: boolean;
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

export function submitExecution({
  session_id,
  task_key,
  goal,
}: ExecutionRequest): Promise<ExecutionSubmission> {
  return fetchApi<ExecutionSubmission>('/api/v1/vra/execution/submit', {
    method: 'POST',
    body: jsonBody({ session_id, task_key, goal }),
  });
}

export function getExecutionArtifact(taskKey: string): Promise<ExecutionArtifact> {
  return fetchApi<ExecutionArtifact>(`/api/v1/vra/execution/${enc(taskKey)}/artifact`);
}
