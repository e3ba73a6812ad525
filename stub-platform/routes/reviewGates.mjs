// What the workbench's review gates and its finished loops send: decisions on the stage documents,
// loop archives and standard paths (frozen, matched and reused), kept in memory.
import { onlySignedIn } from './signedIn.mjs';

const VRA = '/api/v1/vra';

/** The quality score below which a loop is not frozen. */
export const FREEZE_MIN_QUALITY = 0.6;

const pairsOf = (text) => {
  const compact = String(text ?? '').replace(/\s+/g, '');
  const pairs = new Set();
  for (let i = 0; i + 1 < compact.length; i++) pairs.add(compact.slice(i, i + 2));
  return pairs;
};

/** The share of the query's character pairs the task key also holds, 0..1 with 2 decimals. */
function matchScore(query, taskKey) {
  const wanted = pairsOf(query);
  if (wanted.size === 0) return 0;
  const have = pairsOf(taskKey);
  const shared = [...wanted].filter((pair) => have.has(pair)).length;
  return Math.round((shared / wanted.size) * 100) / 100;
}

export function register(router, context) {
  const signedIn = onlySignedIn(context);
  const decisions = [];
  const loops = [];
  const paths = [];

  router.add(
    'POST',
    `${VRA}/interview/:sessionId/artifacts/decision`,
    signedIn(({ params, body }) => {
      if (!['accept', 'reject'].includes(body.decision)) return [400, { ok: false, error: '未知决定' }];
      decisions.push({
        session_id: params.sessionId,
        kind: body.kind,
        decision: body.decision,
        reason: body.reason,
      });
      return [200, { ok: true }];
    }),
  );

  router.add(
    'POST',
    `${VRA}/loops/archive`,
    signedIn(({ body }) => {
      loops.push(body);
      return [200, { ok: true, id: `loop-${loops.length}` }];
    }),
  );

  router.add(
    'POST',
    `${VRA}/standard-paths/freeze`,
    signedIn(({ body }) => {
      if (!(Number(body.quality_score) >= FREEZE_MIN_QUALITY))
        return [200, { ok: false, reason: 'quality_gate' }];
      const path = {
        id: `sp-${paths.length + 1}`,
        task_key: String(body.task_key ?? ''),
        goal: String(body.goal ?? ''),
        success_criteria: String(body.success_criteria ?? ''),
        priority: String(body.priority ?? 'medium'),
        cycle: Number(body.cycle) || 1,
        first_pass_rate: Number(body.first_pass_rate) || 0,
        uses: 0,
      };
      paths.push(path);
      return [200, { ok: true, reason: '', path: { id: path.id } }];
    }),
  );

  router.add(
    'POST',
    `${VRA}/standard-paths/match`,
    signedIn(({ body }) => {
      const k = Number(body.k) || 3;
      const items = paths
        .map(({ uses, ...path }) => ({
          ...path,
          avg_reuse: uses,
          score: matchScore(body.query, path.task_key),
        }))
        .filter((path) => path.score > 0)
        .sort((a, b) => b.score - a.score)
        .slice(0, k);
      return [200, { ok: true, items }];
    }),
  );

  router.add(
    'POST',
    `${VRA}/standard-paths/use`,
    signedIn(({ body }) => {
      const path = paths.find((p) => p.id === String(body.path_id ?? ''));
      if (!path) return [404, { ok: false, error: '标准路径不存在' }];
      path.uses += 1;
      return [200, { ok: true, uses: path.uses }];
    }),
  );
}
