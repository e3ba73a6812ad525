// Governance in memory, per enterprise: the token budget with its cap (set by administrators
// only), recent periods, sandbox tiers, loop metrics and the release gate's report.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const ADMIN_ROLES = ['tenant_admin', 'platform_admin'];
const USED_TOKENS = 128400;
const YUAN_PER_TOKEN = 0.000004;

const QUOTA = [
  { period: '2026-W10', used_tokens: 128400, used_cost_cny: 0.5136, blocked: false },
  { period: '2026-W09', used_tokens: 96200, used_cost_cny: 0.3848, blocked: false },
  { period: '2026-W08', used_tokens: 150000, used_cost_cny: 0.6, blocked: true },
];

const TIERS = [
  {
    id: 'read_only',
    name: '只读',
    is_default: true,
    workspace_write: false,
    desc: '只读取代码与文档，不改动任何文件',
    note: '',
    network: '不联网',
    human_review_required: false,
  },
  {
    id: 'workspace_write',
    name: '工作区可写',
    is_default: false,
    workspace_write: true,
    desc: '可在隔离工作区内写文件',
    note: '写入前需人审',
    network: '不联网',
    human_review_required: true,
  },
  {
    id: 'networked',
    name: '可联网',
    is_default: false,
    workspace_write: true,
    desc: '可写工作区并访问白名单站点',
    note: '仅白名单域名',
    network: '白名单',
    human_review_required: true,
  },
];

const LOOP_METRICS = {
  ok: true,
  first_pass_rate: 0.67,
  avg_cycles: 1.5,
  asset_reuse: 11,
  trend: 'improving',
  verdict: '一次通过率提升，返工减少',
  honest_note: '样本较少，仅供参考',
  window: '近 7 天',
};

const COMPARISON = {
  ok: true,
  current: { first_pass_rate: 0.67, avg_cycles: 1.5 },
  previous: { first_pass_rate: 0.5, avg_cycles: 2 },
  trend: 'improving',
};

const GATE_REPORT = {
  ok: true,
  has_records: true,
  total: 3,
  passed: 2,
  failed: 1,
  pass_rate: 0.67,
  recent: [
    { time: '2026-03-07 09:00', pass: true, reason: '全部检查通过' },
    { time: '2026-03-06 17:30', pass: false, reason: '单元测试未通过' },
    { time: '2026-03-06 11:10', pass: true, reason: '全部检查通过' },
  ],
  note: '统计只记在本次运行里',
};

export function register(router, context) {
  /** The token cap of each enterprise; absent: no cap. */
  const caps = new Map();

  const signedIn = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    return user ? handler({ ...request, user }) : NOT_SIGNED_IN;
  };
  const budgetOf = (enterpriseId) => {
    const limit = caps.get(enterpriseId) ?? null;
    return {
      used_tokens: USED_TOKENS,
      used_cost_cny: USED_TOKENS * YUAN_PER_TOKEN,
      limit_tokens: limit,
      limit_cost_cny: limit === null ? null : limit * YUAN_PER_TOKEN,
      period: '2026-W10',
    };
  };

  router.add(
    'GET',
    '/api/v1/vra/budget',
    signedIn(({ user }) => {
      const budget = budgetOf(user.enterprise_id);
      const blocked = budget.limit_tokens !== null && budget.used_tokens >= budget.limit_tokens;
      const check_budget = { blocked, reason: blocked ? '本周期 token 已达上限，新任务暂停' : '' };
      return [200, { ok: true, budget, check_budget }];
    }),
  );

  router.add(
    'PUT',
    '/api/v1/vra/budget',
    signedIn(({ user, body }) => {
      if (!ADMIN_ROLES.includes(user.role)) return [403, { ok: false, error: '只有企业管理员能设置上限' }];
      const limit = body.limit_tokens;
      if (limit === null) caps.delete(user.enterprise_id);
      else if (Number.isInteger(limit) && limit >= 0) caps.set(user.enterprise_id, limit);
      else return [400, { ok: false, error: 'limit_tokens 须为非负整数或 null' }];
      return [200, { ok: true, budget: budgetOf(user.enterprise_id) }];
    }),
  );

  router.add(
    'GET',
    '/api/v1/vra/budget/quota',
    signedIn(() => [200, { ok: true, items: QUOTA }]),
  );
  router.add(
    'GET',
    '/api/v1/vra/sandbox/tiers',
    signedIn(() => [200, { ok: true, tiers: TIERS, note: '档位由平台按任务风险自动选择' }]),
  );
  router.add(
    'GET',
    '/api/v1/vra/loop-metrics',
    signedIn(() => [200, LOOP_METRICS]),
  );
  router.add(
    'GET',
    '/api/v1/vra/loop-metrics/compare',
    signedIn(() => [200, COMPARISON]),
  );
  router.add(
    'GET',
    '/api/v1/vra/release-gate/report',
    signedIn(() => [200, GATE_REPORT]),
  );
}
