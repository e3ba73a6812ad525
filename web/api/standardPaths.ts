// Standard paths: freezing a successful way of working, matching it to a new requirement, and
// recording its reuse. The answers are read here.
import { itemShapesOrRaise, jsonBody, okOnlyWhenTrue } from './conventions';
import { fetchApi } from './request';
import { numberOf, recordOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

export interface StandardPathMatch {
  /** Empty when the platform named none: such a path cannot be adopted. */
  id: string;
  task_key: string;
  goal: string;
  success_criteria: string;
  priority: string;
  /** The figures below are absent when the platform left them out: unknown, not 0. */
  cycle?: number;
  /** 0..1 */
  first_pass_rate?: number;
  avg_reuse?: number;
  score?: number;
}

/** `reason` is a success sentence, or the refusal code "quality_gate" or "injection". */
export interface FreezeResult {
  ok: boolean;
  reason: string;
  /** Only when the platform named the new path's id. */
  path?: { id: string };
}

const PATHS = '/api/v1/vra/standard-paths';
const post = async (path: string, body: unknown) =>
  recordOf(await fetchApi(path, { method: 'POST', body: jsonBody(body) }));

export async function freezeStandardPath(payload: object): Promise<FreezeResult> {
  const body = await post(`${PATHS}/freeze`, payload);
  const result: FreezeResult = { ok: okOnlyWhenTrue(body), reason: textOf(body.reason) };
  const id = idOf(recordOf(body.path).id);
  if (id) result.path = { id };
  return result;
}

/** The matches that are records; a body without a list, or that says `ok` false, raises. */
export const matchStandardPaths = async (query: string, k = 3): Promise<StandardPathMatch[]> =>
  itemShapesOrRaise(await post(`${PATHS}/match`, { query, k }), {
    id: idOf,
    task_key: textOf,
    goal: textOf,
    success_criteria: textOf,
    priority: textOf,
    cycle: numberOf,
    first_pass_rate: numberOf,
    avg_reuse: numberOf,
    score: numberOf,
  });

export async function recordStandardPathUse(pathId: string): Promise<void> {
  await post(`${PATHS}/use`, { path_id: pathId });
}
