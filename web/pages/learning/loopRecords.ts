// The loop archive, curve and network as the platform answers them, read for display: counts the
// platform left out count 0, rates it left out stay absent and read "—".
import { countOf, numberOf, recordOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

/** A path id as text, or null when the loop has none. */
const pathIdOf = (value: unknown): string | null => textOf(value) || null;

export const readLoops = (items: unknown) =>
  shapesOf(items, {
    id: textOf,
    task_key: textOf,
    owner: (owner) => textOf(owner, '—'),
    department: (department) => textOf(department, '—'),
    cycle: countOf,
    first_pass_rate: numberOf,
    loop_closure_rate: numberOf,
    reject_count: countOf,
    experience_count: countOf,
    standard_path_id: pathIdOf,
    completed_at: textOf,
  });

export const readLoopCurve = (curve: unknown) => ({
  points: shapesOf(recordOf(curve).points, {
    seq: textOf,
    label: textOf,
    total_loops: countOf,
    avg_first_pass: numberOf,
    avg_closure: numberOf,
  }),
  summary: shapeOf(recordOf(curve).summary, {
    total_loops: countOf,
    avg_first_pass: numberOf,
    avg_closure: numberOf,
    improvement: numberOf,
  }),
});

export const readLoopNetwork = (network: unknown) => ({
  nodes: shapesOf(recordOf(network).nodes, {
    id: textOf,
    task_key: textOf,
    cycle: countOf,
    first_pass_rate: numberOf,
    reuse: countOf,
    standard_path_id: pathIdOf,
  }),
  edges: shapesOf(recordOf(network).edges, { source: textOf, target: textOf, label: textOf }),
  stats: shapeOf(recordOf(network).stats, {
    node_count: countOf,
    edge_count: countOf,
    shared_paths: countOf,
  }),
});

export type LoopRow = ReturnType<typeof readLoops>[number];
export type LoopCurveView = ReturnType<typeof readLoopCurve>;
export type LoopNetworkView = ReturnType<typeof readLoopNetwork>;
