// The archive of finished loops, with the learning curve and the network built from it. Every
// operation raises the request failure, and a read also an answer holding none of its data; what
// the reads answer is already read: counts and rates the platform left out stay absent (the pages
// show them as unknown), list items that are no records are left out.
import {
  countOf,
  isList,
  isPlainObject,
  numberOf,
  shapeOf,
  shapesOf,
  textOf,
  timeOf,
  type Shaped,
} from '../lib/readers';
import { dataOrRaise, itemShapesOrRaise, jsonBody } from './conventions';
import { idOf, optionalIdOf } from '../lib/platformId';
import { fetchApi } from './request';

/** Rates are 0..1; `owner` and `department` read "—" when the platform left them out. */
const LOOP_FIELDS = {
  id: idOf,
  task_key: textOf,
  owner: (owner: unknown) => textOf(owner, '—'),
  department: (department: unknown) => textOf(department, '—'),
  cycle: numberOf,
  first_pass_rate: numberOf,
  loop_closure_rate: numberOf,
  reject_count: numberOf,
  experience_count: numberOf,
  standard_path_id: optionalIdOf,
  completed_at: timeOf,
};

const CURVE_POINT_FIELDS = {
  seq: textOf,
  label: textOf,
  total_loops: numberOf,
  avg_first_pass: numberOf,
  avg_closure: numberOf,
};

const CURVE_SUMMARY_FIELDS = {
  /** 0 when the platform left it out: the page shows the total that way. */
  total_loops: countOf,
  avg_first_pass: numberOf,
  avg_closure: numberOf,
  improvement: numberOf,
};

const NODE_FIELDS = {
  id: idOf,
  task_key: textOf,
  cycle: numberOf,
  first_pass_rate: numberOf,
  reuse: numberOf,
  standard_path_id: optionalIdOf,
};

const EDGE_FIELDS = { source: idOf, target: idOf, label: textOf };

// Nodes and edges are counted as drawn; only the shared paths are the platform's count.
const NETWORK_STATS_FIELDS = { shared_paths: numberOf };

export type LoopRecord = Shaped<typeof LOOP_FIELDS>;

/** `points` in curve order, each keyed by its `seq`. */
export interface LoopCurve {
  points: Shaped<typeof CURVE_POINT_FIELDS>[];
  summary: Shaped<typeof CURVE_SUMMARY_FIELDS>;
}

/** An edge's `source` and `target` are node ids. */
export interface LoopNetwork {
  nodes: Shaped<typeof NODE_FIELDS>[];
  edges: Shaped<typeof EDGE_FIELDS>[];
  stats: Shaped<typeof NETWORK_STATS_FIELDS>;
}

const LOOPS = '/api/v1/vra/loops';

/** Only decorates the page that sends it: nothing of the answer is used. */
export async function archiveLoop(payload: object): Promise<void> {
  await fetchApi(`${LOOPS}/archive`, { method: 'POST', body: jsonBody(payload) });
}

export const listLoops = async (signal?: AbortSignal): Promise<LoopRecord[]> =>
  itemShapesOrRaise(await fetchApi(LOOPS, { signal }), LOOP_FIELDS);

export async function getLoopCurve(signal?: AbortSignal): Promise<LoopCurve> {
  const curve = dataOrRaise(await fetchApi(`${LOOPS}/curve`, { signal }), {
    points: isList,
    summary: isPlainObject,
  });
  return {
    points: shapesOf(curve.points, CURVE_POINT_FIELDS),
    summary: shapeOf(curve.summary, CURVE_SUMMARY_FIELDS),
  };
}

export async function getLoopNetwork(signal?: AbortSignal): Promise<LoopNetwork> {
  const network = dataOrRaise(await fetchApi(`${LOOPS}/network`, { signal }), {
    nodes: isList,
    edges: isList,
    stats: isPlainObject,
  });
  return {
    nodes: shapesOf(network.nodes, NODE_FIELDS),
    edges: shapesOf(network.edges, EDGE_FIELDS),
    stats: shapeOf(network.stats, NETWORK_STATS_FIELDS),
  };
}
