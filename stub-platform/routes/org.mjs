// Organisation metrics, maturity and the central brain's redacted mirror, with fixed figures, and
// the telemetry receipt: the brain accepts only the aggregate figures it asks for.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

export const ORG_METRICS = {
  org_iq: 62.5,
  avg_confidence: 0.71,
  total_reuse: 38,
  visibility: { l1: 12, l2: 7, l3: 5 },
  verdict: '组织经验稳步沉淀，复用开始起量',
  experiences: 24,
  candidates_pending: 3,
  standard_paths: 4,
  standard_path_reuse: 11,
  standard_path_avg_quality: 0.82,
  loop_closure_rate: 0.6,
};

const MATURITY = { level: 'L2', label: '可复用', next_hint: '再固化 2 条标准路径即可升至 L3' };

const MIRROR = {
  invalid_growth: false,
  daa_scopes: { agents: 18, seats: 42 },
  org_skills: 9,
  org_skills_reused: 5,
  weekly_valid_tasks: 27,
  loop_closure_rate: 0.55,
  estimate: true,
  redacted: true,
  generated_at: '2026-03-07 09:00',
  honesty: '镜像为脱敏估算口径，仅供趋势参考。',
};

const TELEMETRY_FIGURES = [
  'org_iq',
  'loop_improvement',
  'adoption_rate',
  'experiences',
  'standard_paths',
  'total_reuse',
  'loop_count',
];

export function register(router, context) {
  let received = 0;
  const signedIn = (handler) => (request) =>
    signedInUser(context, request.token) ? handler(request) : NOT_SIGNED_IN;

  router.add(
    'GET',
    '/api/v1/vra/orgmetrics',
    signedIn(() => [200, { ok: true, ...ORG_METRICS }]),
  );
  router.add(
    'GET',
    '/api/v1/vra/orgmetrics/maturity',
    signedIn(() => [200, { ok: true, ...MATURITY }]),
  );
  router.add(
    'GET',
    '/api/v1/vra/brain/org-public',
    signedIn(() => [200, { ok: true, ...MIRROR }]),
  );

  router.add(
    'POST',
    '/api/v1/vra/feedback-telemetry',
    signedIn(({ body }) => {
      const extra = Object.keys(body).filter((key) => key !== 'window' && !TELEMETRY_FIGURES.includes(key));
      if (extra.length) return [400, { ok: false, error: `只接受脱敏聚合字段，多余：${extra.join(', ')}` }];
      if (TELEMETRY_FIGURES.some((key) => !Number.isFinite(body[key]))) {
        return [400, { ok: false, error: '遥测字段须为数字' }];
      }
      received += 1;
      return [
        200,
        { ok: true, experience_id: `exp-${received}`, sent: { window: String(body.window ?? '7d') } },
      ];
    }),
  );
}
