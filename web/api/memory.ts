// The organisation's memory of experiences: statistics, candidates awaiting review, the library,
// proposals, reviews and recall.
import { itemsOf, jsonBody } from './conventions';
import { fetchApi } from './request';

export interface MemoryStats {
  experiences: number;
  avg_confidence: number;
  total_reuse: number;
}

export interface MemoryCandidate {
  id: string;
  owner: string;
  department: string;
  created_at: string;
  situation: string;
  action: string;
  outcome: string;
  status: string;
}

export interface Experience {
  id: string;
  situation: string;
  action: string;
  outcome: string;
  confidence: number;
  attempts: number;
  ok_count: number;
  fail_count: number;
  reuse_count: number;
}

export interface MemoryProposal {
  situation: string;
  action: string;
  outcome: string;
  outcome_ok?: boolean;
  source_ref?: string;
}

/** `reason` is "injection" when the platform's safety gate took the text for an instruction. */
export interface ProposalAnswer {
  ok: boolean;
  reason?: string;
}

export type CandidateDecision = 'approved' | 'rejected';

const MEMORY = '/api/v1/vra/memory';
const post = <T>(path: string, body: unknown) => fetchApi<T>(path, { method: 'POST', body: jsonBody(body) });

export const getMemoryStats = () => fetchApi<MemoryStats>(`${MEMORY}/stats`);

/** The status goes into the query as it is. */
export const listMemoryCandidates = async (status = 'pending') =>
  itemsOf<MemoryCandidate>(await fetchApi(`${MEMORY}/candidates?status=${status}`));

export const listExperiences = async () => itemsOf<Experience>(await fetchApi(`${MEMORY}/experiences`));

export const proposeMemory = (proposal: MemoryProposal) =>
  post<ProposalAnswer>(`${MEMORY}/propose`, proposal);

export const reviewMemoryCandidate = (candidateId: string, decision: CandidateDecision, note: string) =>
  post<{ ok?: boolean }>(`${MEMORY}/review`, { candidate_id: candidateId, decision, note });

export const recallMemory = async (query: string, k = 5) =>
  itemsOf<Experience>(await post(`${MEMORY}/recall`, { query, k }));
