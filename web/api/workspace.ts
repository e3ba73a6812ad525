// The workspace of requirements handed to implementation; the implementation page prefills from it.
import { enc, itemsOf, jsonBody, withFallback } from './conventions';
import { fetchApi } from './request';

export interface WorkspaceEntry {
  session_id: string;
  goal: string;
}

const WORKSPACE = '/api/v1/vra/workspace';

export const addWorkspaceEntry = (sessionId: string, goal: string) =>
  fetchApi<unknown>(WORKSPACE, { method: 'POST', body: jsonBody({ session_id: sessionId, goal }) });

/** Never raises: a failed list gives no entry to prefill from. */
export const listWorkspaceEntries = (limit = 5): Promise<WorkspaceEntry[]> =>
  withFallback(
    async () => itemsOf<WorkspaceEntry>(await fetchApi(`${WORKSPACE}?limit=${enc(limit)}`)) ?? [],
    () => [],
  );

export const markWorkspaceImplemented = (sessionId: string, pid: string) =>
  fetchApi<unknown>(`${WORKSPACE}/${enc(sessionId)}/implemented`, {
    method: 'POST',
    body: jsonBody({ pid }),
  });
