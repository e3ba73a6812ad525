// The workspace of requirements handed to implementation; the implementation page prefills from it.
import { enc, jsonBody, withFallback } from './conventions';
import { fetchApi } from './request';
import { itemShapesOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface WorkspaceEntry {
  session_id: string;
  goal: string;
}

const WORKSPACE = '/api/v1/vra/workspace';

/** Records a requirement handed to implementation; raises on failure, answers nothing else. */
export const addWorkspaceEntry = async (sessionId: string, goal: string): Promise<void> => {
  await fetchApi(WORKSPACE, { method: 'POST', body: jsonBody({ session_id: sessionId, goal }) });
};

const ENTRY_FIELDS = { session_id: idOf, goal: textOf };

/**
 * Never raises: a failed list gives no entry to prefill from; items that are no records are skipped.
 * `signal` cancels the request.
 */
export const listWorkspaceEntries = (limit = 5, signal?: AbortSignal): Promise<WorkspaceEntry[]> =>
  withFallback(
    async () => itemShapesOf(await fetchApi(`${WORKSPACE}?limit=${enc(limit)}`, { signal }), ENTRY_FIELDS),
    () => [],
  );

/** Marks the session's entry as implemented by the project; raises on failure, answers nothing else. */
export const markWorkspaceImplemented = async (sessionId: string, pid: string): Promise<void> => {
  await fetchApi(`${WORKSPACE}/${enc(sessionId)}/implemented`, { method: 'POST', body: jsonBody({ pid }) });
};
