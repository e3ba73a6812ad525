// Standard paths: freezing a successful way of working, matching it to a new requirement, and
// recording its reuse.
import { itemsOf, jsonBody } from './conventions';
import { fetchApi } from './request';

export interface StandardPathMatch {
  id: string;
  task_key: string;
  goal: string;
  success_criteria: string;
  priority: string;
  cycle: number;
  first_pass_rate: number;
  avg_reuse: number;
  score?: number;
}

/** `reason` is a success sentence, or the refusal code "quality_gate" or "injection". */
export interface FreezeResult {
  ok: boolean;
  reason: string;
  path?: { id: string };
}

const PATHS = '/api/v1/vra/standard-paths';
const post = <T>(path: string, body: unknown) => fetchApi<T>(path, { method: 'POST', body: jsonBody(body) });

export const freezeStandardPath = (payload: object) => post<FreezeResult>(`${PATHS}/freeze`, payload);

export const matchStandardPaths = async (query: string, k = 3) =>
  itemsOf<StandardPathMatch>(await post(`${PATHS}/match`, { query, k }));

export const recordStandardPathUse = (pathId: string) => post<unknown>(`${PATHS}/use`, { path_id: pathId });
