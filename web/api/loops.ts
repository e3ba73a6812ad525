// The archive of finished loops, with the learning curve and the network built from it.
import { itemsOf, jsonBody } from './conventions';
import { fetchApi } from './request';

export interface LoopRecord {
  id: string;
  task_key: string;
  owner: string;
  department: string;
  cycle: number;
  first_pass_rate: number;
  loop_closure_rate: number;
  reject_count: number;
  experience_count: number;
  standard_path_id: string | null;
  completed_at: string;
}

export interface LoopCurve {
  points: {
    seq: number | string;
    label: string;
    total_loops: number;
    avg_first_pass: number;
    avg_closure: number;
  }[];
  summary: { total_loops: number; avg_first_pass: number; avg_closure: number; improvement: number };
}

export interface LoopNetwork {
  nodes: {
    id: string;
    task_key: string;
    cycle: number;
    first_pass_rate: number;
    reuse: number;
    standard_path_id: string | null;
  }[];
  edges: { source: string; target: string; label: string }[];
  stats: { node_count: number; edge_count: number; shared_paths: number };
}

const LOOPS = '/api/v1/vra/loops';

export const archiveLoop = (payload: object) =>
  fetchApi<unknown>(`${LOOPS}/archive`, { method: 'POST', body: jsonBody(payload) });

export const listLoops = async () => itemsOf<LoopRecord>(await fetchApi(LOOPS));

export const getLoopCurve = () => fetchApi<LoopCurve>(`${LOOPS}/curve`);

export const getLoopNetwork = () => fetchApi<LoopNetwork>(`${LOOPS}/network`);
