// The organisation's memory of experiences: statistics, candidates awaiting review, the library,
// proposals, reviews and recall. Every operation raises the request failure; what it answers is
// already read: texts, finite numbers and flags, list items that are no records left out.
import { flagOf, isNumber, numberOf, shapeOf, textOf, timeOf, type Shaped } from '../lib/readers';
import { fieldsOf, itemShapesOrRaise, jsonBody, shapeOrRaise } from './conventions';
import { idOf } from '../lib/platformId';
import { fetchApi } from './request';

/** A figure the platform left out stays absent, so that the page can take its own. */
const STATS_FIELDS = { experiences: numberOf, avg_confidence: numberOf, total_reuse: numberOf };

/** `status` is "pending" while the candidate awaits review; `outcome` may be empty. */
const CANDIDATE_FIELDS = {
  id: idOf,
  owner: textOf,
  department: textOf,
  created_at: timeOf,
  situation: textOf,
  action: textOf,
  outcome: textOf,
  status: textOf,
};

/** `confidence` is 0..1; a figure the platform left out stays absent: unknown, not 0. */
const EXPERIENCE_FIELDS = {
  id: idOf,
  situation: textOf,
  action: textOf,
  outcome: textOf,
  confidence: numberOf,
  attempts: numberOf,
  ok_count: numberOf,
  fail_count: numberOf,
  reuse_count: numberOf,
};

/** `ok` only when the platform says true; `reason` "injection": its safety gate refused the text. */
const PROPOSAL_FIELDS = { ok: flagOf, reason: textOf };

export type MemoryStats = Shaped<typeof STATS_FIELDS>;
export type MemoryCandidate = Shaped<typeof CANDIDATE_FIELDS>;
export type Experience = Shaped<typeof EXPERIENCE_FIELDS>;
export type ProposalAnswer = Shaped<typeof PROPOSAL_FIELDS>;

export interface MemoryProposal {
  situation: string;
  action: string;
  outcome: string;
  outcome_ok?: boolean;
  source_ref?: string;
}

export type CandidateDecision = 'approved' | 'rejected';

const MEMORY = '/api/v1/vra/memory';
const post = (path: string, body: unknown) => fetchApi(path, { method: 'POST', body: jsonBody(body) });

export const getMemoryStats = async (signal?: AbortSignal): Promise<MemoryStats> =>
  shapeOrRaise(
    await fetchApi(`${MEMORY}/stats`, { signal }),
    STATS_FIELDS,
    fieldsOf(isNumber, ...Object.keys(STATS_FIELDS)),
  );

/** The status goes into the query as it is. */
export const listMemoryCandidates = async (
  status = 'pending',
  signal?: AbortSignal,
): Promise<MemoryCandidate[]> =>
  itemShapesOrRaise(await fetchApi(`${MEMORY}/candidates?status=${status}`, { signal }), CANDIDATE_FIELDS);

export const listExperiences = async (signal?: AbortSignal): Promise<Experience[]> =>
  itemShapesOrRaise(await fetchApi(`${MEMORY}/experiences`, { signal }), EXPERIENCE_FIELDS);

export const proposeMemory = async (proposal: MemoryProposal): Promise<ProposalAnswer> =>
  shapeOf(await post(`${MEMORY}/propose`, proposal), PROPOSAL_FIELDS);

/** `ok` only when the platform says true. */
export const reviewMemoryCandidate = async (
  candidateId: string,
  decision: CandidateDecision,
  note: string,
): Promise<{ ok: boolean }> =>
  shapeOf(await post(`${MEMORY}/review`, { candidate_id: candidateId, decision, note }), { ok: flagOf });

export const recallMemory = async (query: string, k = 5): Promise<Experience[]> =>
  itemShapesOrRaise(await post(`${MEMORY}/recall`, { query, k }), EXPERIENCE_FIELDS);
