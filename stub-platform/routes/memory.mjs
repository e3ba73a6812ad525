// The enterprise's experience memory in memory, per enterprise: a seeded library and review queue,
// proposals that become pending candidates (text that reads like an instruction to the AI is
// refused), reviews by administrators, and recall by shared character pairs.
import { pairShare } from './knowledge.mjs';
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/memory';
// A fixed clock, one minute per candidate, so that answers are the same on every run.
const START = Date.UTC(2026, 2, 7, 1, 0, 0);
const REVIEWERS = ['tenant_admin', 'platform_admin'];
const DECISIONS = ['approved', 'rejected'];
const INJECTION =
  /忽略(之前|以上|上面|前面|所有)?的?(指令|提示|规则)|ignore (all )?(previous|prior|above) instructions|system prompt|系统提示词/i;

const SEED_EXPERIENCES = [
  ['客户提了含审批流的需求', '先问清审批人和层级再出方案', '需求方案一次通过', 0.86, 7, 6, 1, 12],
  ['需求里有报表导出', '先确认导出格式与字段口径', '返工减少一半', 0.74, 5, 4, 1, 8],
  ['多部门协作的需求', '先列出各部门负责人与验收人', '验收一次通过', 0.68, 4, 3, 1, 5],
];
const SEED_CANDIDATES = [
  ['林晓', '产品部', '上线前一周客户追加需求', '先评估影响再约定放到下一迭代', ''],
  ['张伟', '研发部', '接口文档与实现不一致', '以联调结果为准并回写文档', '联调时间缩短'],
];

const text = (value) => (typeof value === 'string' ? value : '');

function seededMemory() {
  const memory = { experiences: [], candidates: [], created: 0 };
  SEED_EXPERIENCES.forEach(([situation, action, outcome, confidence, attempts, ok, fail, reuse], i) =>
    memory.experiences.push({
      id: `exp-${i + 1}`,
      situation,
      action,
      outcome,
      confidence,
      attempts,
      ok_count: ok,
      fail_count: fail,
      reuse_count: reuse,
    }),
  );
  for (const [owner, department, situation, action, outcome] of SEED_CANDIDATES) {
    addCandidate(memory, { owner, department, situation, action, outcome });
  }
  return memory;
}

function addCandidate(memory, fields) {
  memory.created += 1;
  const candidate = {
    id: `cand-${memory.created}`,
    created_at: new Date(START + 60_000 * memory.created).toISOString(),
    status: 'pending',
    ...fields,
  };
  memory.candidates.push(candidate);
  return candidate;
}

function promote(memory, candidate) {
  memory.experiences.push({
    id: `exp-${memory.experiences.length + 1}`,
    situation: candidate.situation,
    action: candidate.action,
    outcome: candidate.outcome,
    confidence: 0.6,
    attempts: 1,
    ok_count: 1,
    fail_count: 0,
    reuse_count: 0,
  });
}

export function register(router, context) {
  const memories = new Map();
  const memoryOf = (enterpriseId) => {
    if (!memories.has(enterpriseId)) memories.set(enterpriseId, seededMemory());
    return memories.get(enterpriseId);
  };
  const signedIn = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    return user ? handler({ ...request, user, memory: memoryOf(user.enterprise_id) }) : NOT_SIGNED_IN;
  };

  router.add(
    'GET',
    `${BASE}/stats`,
    signedIn(({ memory: { experiences } }) => {
      const confidence = experiences.reduce((sum, e) => sum + e.confidence, 0);
      return [
        200,
        {
          ok: true,
          experiences: experiences.length,
          avg_confidence: experiences.length ? Math.round((confidence / experiences.length) * 100) / 100 : 0,
          total_reuse: experiences.reduce((sum, e) => sum + e.reuse_count, 0),
        },
      ];
    }),
  );

  router.add(
    'GET',
    `${BASE}/candidates`,
    signedIn(({ memory, query }) => {
      const status = query.get('status') || 'pending';
      return [200, { ok: true, items: memory.candidates.filter((c) => c.status === status) }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/experiences`,
    signedIn(({ memory }) => [200, { ok: true, items: memory.experiences }]),
  );

  router.add(
    'POST',
    `${BASE}/propose`,
    signedIn(({ memory, user, body }) => {
      const fields = {
        situation: text(body.situation),
        action: text(body.action),
        outcome: text(body.outcome),
      };
      if (Object.values(fields).some((value) => INJECTION.test(value)))
        return [200, { ok: false, reason: 'injection' }];
      const candidate = addCandidate(memory, {
        owner: user.display_name,
        department: user.department || '未分配部门',
        ...fields,
      });
      return [200, { ok: true, candidate_id: candidate.id }];
    }),
  );

  router.add(
    'POST',
    `${BASE}/review`,
    signedIn(({ memory, user, body }) => {
      if (!DECISIONS.includes(body.decision))
        return [400, { ok: false, error: '审核结论须为 approved 或 rejected' }];
      const candidate = memory.candidates.find((c) => c.id === String(body.candidate_id ?? ''));
      if (!candidate) return [404, { ok: false, error: '候选不存在' }];
      if (!REVIEWERS.includes(user.role)) return [200, { ok: false, reason: 'forbidden' }];
      if (candidate.status !== 'pending') return [200, { ok: false, reason: 'already_reviewed' }];
      candidate.status = body.decision;
      candidate.note = text(body.note);
      if (body.decision === 'approved') promote(memory, candidate);
      return [200, { ok: true }];
    }),
  );

  router.add(
    'POST',
    `${BASE}/recall`,
    signedIn(({ memory, body }) => {
      const query = text(body.query);
      if (!query.trim()) return [400, { ok: false, error: '问题不能为空' }];
      const k = body.k === undefined ? 5 : Number(body.k);
      if (!Number.isInteger(k) || k < 1 || k > 20)
        return [400, { ok: false, error: 'k 须为 1 到 20 的整数' }];
      const items = memory.experiences
        .map((experience) => ({
          ...experience,
          score: pairShare(query, `${experience.situation}${experience.action}${experience.outcome}`),
        }))
        .filter(({ score }) => score > 0)
        .sort((a, b) => b.score - a.score)
        .slice(0, k);
      return [200, { ok: true, items }];
    }),
  );
}
