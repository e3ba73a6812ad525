// The organisation's archived loops with fixed contents: the latest loops, the learning curve over
// them and the network in which a shared standard path links one loop to the next.
import { onlySignedIn } from './signedIn.mjs';

const LOOPS = '/api/v1/vra/loops';

/** Newest first, as the platform serves them. */
export const LOOP_RECORDS = [
  [5, 'portal-redesign-v2', '林晓', '产品部', 1, 1, 1, 0, 3, 2, '2026-03-06T16:40:00+08:00'],
  [4, 'invoice-ocr', '周航', '财务部', 1, 0.8, 1, 1, 2, 2, '2026-03-04T11:05:00+08:00'],
  [3, 'portal-redesign', '林晓', '产品部', 2, 0.75, 1, 1, 4, 1, '2026-02-27T18:20:00+08:00'],
  [2, 'crm-cleanup', '陈琪', '销售部', 2, 0.6, 1, 2, 1, null, '2026-02-20T10:00:00+08:00'],
  [1, 'onboarding-faq', '王敏', '人事部', 3, 0.4, 1, 3, 1, null, '2026-02-12T09:30:00+08:00'],
].map(
  ([
    id,
    task_key,
    owner,
    department,
    cycle,
    first_pass_rate,
    loop_closure_rate,
    reject_count,
    experience_count,
    standard_path_id,
    completed_at,
  ]) => ({
    id,
    task_key,
    owner,
    department,
    cycle,
    first_pass_rate,
    loop_closure_rate,
    reject_count,
    experience_count,
    standard_path_id,
    completed_at,
  }),
);

/** Oldest first: after each loop, the count so far and the averages over those loops. */
function learningCurve() {
  const oldestFirst = [...LOOP_RECORDS].reverse();
  const average = (rows, key) =>
    Math.round((rows.reduce((sum, row) => sum + row[key], 0) / rows.length) * 100) / 100;
  const points = oldestFirst.map((_, i) => {
    const sofar = oldestFirst.slice(0, i + 1);
    return {
      seq: i + 1,
      label: sofar[i].completed_at.slice(5, 10),
      total_loops: sofar.length,
      avg_first_pass: average(sofar, 'first_pass_rate'),
      avg_closure: average(sofar, 'loop_closure_rate'),
    };
  });
  const last = points[points.length - 1];
  return {
    points,
    summary: {
      total_loops: last.total_loops,
      avg_first_pass: last.avg_first_pass,
      avg_closure: last.avg_closure,
      improvement: Math.round((last.avg_first_pass - points[0].avg_first_pass) * 100) / 100,
    },
  };
}

/** A loop frozen into standard path #n links to every later loop that reused path #n. */
const EDGES = [
  { source: 3, target: 5, label: '标准路径#1 · 门户改版做法' },
  { source: 4, target: 5, label: '标准路径#2 · 票据识别校验' },
  { source: 3, target: 4, label: '标准路径#1 · 验收清单' },
];

function loopNetwork() {
  const nodes = LOOP_RECORDS.map((loop) => ({
    id: loop.id,
    task_key: loop.task_key,
    cycle: loop.cycle,
    first_pass_rate: loop.first_pass_rate,
    reuse: EDGES.filter((edge) => edge.source === loop.id).length,
    standard_path_id: loop.standard_path_id,
  }));
  const shared = new Set(nodes.map((node) => node.standard_path_id).filter((id) => id !== null));
  return {
    nodes,
    edges: EDGES,
    stats: { node_count: nodes.length, edge_count: EDGES.length, shared_paths: shared.size },
  };
}

export function register(router, context) {
  const signedIn = onlySignedIn(context);
  router.add(
    'GET',
    LOOPS,
    signedIn(() => [200, { ok: true, items: LOOP_RECORDS }]),
  );
  router.add(
    'GET',
    `${LOOPS}/curve`,
    signedIn(() => [200, { ok: true, ...learningCurve() }]),
  );
  router.add(
    'GET',
    `${LOOPS}/network`,
    signedIn(() => [200, { ok: true, ...loopNetwork() }]),
  );
}
