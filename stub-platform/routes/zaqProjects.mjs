// The central brain's ZAQ execution role: a goal's blueprint (dry run) and its submission, then per
// project the files, report, UI checks and agent team as far as the scripted run has come (the run
// and its event stream are those of the execution family), the enterprise's audit trail and
// experience proposals. Deterministic: project ids count up, contents are fixed.
import { dueCount, storeOf, timeText } from './executionStore.mjs';
import { onlySignedIn, signedInUser } from './signedIn.mjs';

const ZAQ = '/api/v1/vra/brain/zaq';

const STEPS = ['接单并拆解需求', '组队并分派任务', '写文件生成产物', '跑测试出验收报告'];
const ACCEPTANCE = ['页面可打开并完成主流程', '关键操作有权限校验'];
const FILES = [
  { path: 'src/pages/Portal.tsx', action: 'create', reason: '主页面' },
  { path: 'src/api/orders.ts', action: 'create', reason: '订单接口' },
  { path: 'README.md', action: 'update', reason: '使用说明' },
];
const INJECTION = /忽略(以上|之前)|ignore (all )?previous|system prompt/i;

// Which engine a goal belongs to, by its words, and whether that engine takes submissions yet.
const ENGINES = [
  { engine: 'engine_a_lowcode', words: ['审批', '报表', '看板'] },
  { engine: 'engine_c_brick', words: ['天气', '汇率', '通知'] },
];
const SUBMITTABLE = new Set(['engine_b_codegen']);

function classify(goal, hint) {
  if (hint) return { engine: hint, low_confidence: false, matched: '', why: '按所选品类' };
  for (const { engine, words } of ENGINES) {
    const matched = words.find((word) => goal.includes(word));
    if (matched) return { engine, low_confidence: false, matched, why: `描述提到「${matched}」` };
  }
  return {
    engine: 'engine_b_codegen',
    low_confidence: true,
    matched: '',
    why: '未命中品类词，按代码生成处理',
  };
}

function checkGoal(body) {
  const goal = String(body.goal ?? '').trim();
  if (!goal) return { refusal: '请先描述要实现的需求' };
  if (INJECTION.test(goal)) return { refusal: '目标未通过注入检测' };
  const maxTasks = Math.min(8, Math.max(1, Number(body.max_tasks) || 4));
  return { goal, maxTasks, ...classify(goal, String(body.engine_hint ?? '')) };
}

/** What the run of a project has produced by now. */
function progressOf(project) {
  const due = dueCount(project);
  return { built: due >= 4, tested: due >= 6, settled: due >= 7, due };
}

function filesOf(project) {
  const { built, due } = progressOf(project);
  if (!built) return [];
  return due >= 5 ? FILES.map((file) => file.path) : [FILES[0].path];
}

// A fixed time (seconds) for the agents' career entries.
const CAREER_AT = timeText(Date.UTC(2026, 2, 7, 2, 5, 0) / 1000);

function membersOf(project) {
  const { built, tested, settled } = progressOf(project);
  const at = CAREER_AT;
  return [
    {
      id: 'builder',
      role: '执行 Agent',
      state: settled ? 'idle' : 'working',
      persona: '擅长前端工程与接口对接',
      tasks_done: built ? 2 : 0,
      career: built
        ? [{ seq: 1, task_id: 'T1', status: 'done', at, files_count: filesOf(project).length }]
        : [],
    },
    {
      id: 'verifier',
      role: '核验 Agent',
      state: built && !settled ? 'working' : 'idle',
      persona: '',
      tasks_done: tested ? 1 : 0,
      career: tested ? [{ seq: 2, task_id: 'T3', status: 'review', at, files_count: 0 }] : [],
    },
  ];
}

export function register(router, context) {
  const store = storeOf(context);
  const signedIn = onlySignedIn(context);
  const projects = new Map();
  const audit = [];
  let submissions = 0;

  const enterpriseOf = (token) => signedInUser(context, token).enterprise_id;
  const record = (token, action, resource, detail) => {
    audit.unshift({
      enterprise: enterpriseOf(token),
      created_at: new Date().toISOString(),
      action,
      resource,
      detail,
    });
  };
  // A project is seen only by its own enterprise; to others it does not exist.
  const projectFor = (token, pid) => {
    const zaq = projects.get(String(pid ?? ''));
    return zaq && zaq.enterprise === enterpriseOf(token) ? zaq : undefined;
  };
  const known = (handler) =>
    signedIn((request) => {
      const zaq = projectFor(request.token, request.params.pid);
      return zaq ? handler(request, zaq) : [404, { ok: false, error: '项目不存在' }];
    });

  router.add(
    'POST',
    `${ZAQ}/goals/preview`,
    signedIn(({ body, token }) => {
      const plan = checkGoal(body);
      if (plan.refusal) return [200, { ok: false, reason: plan.refusal }];
      record(token, 'goal.preview', plan.engine, plan.goal.slice(0, 40));
      return [
        200,
        {
          ok: true,
          engine: plan.engine,
          classification: { low_confidence: plan.low_confidence, matched: plan.matched, why: plan.why },
          steps: STEPS.slice(0, plan.maxTasks),
          acceptance: ACCEPTANCE,
          files: FILES,
          token_budget: { estimated_tokens: 18000, max_tokens: 60000, note: '按 4 个任务估算' },
          honesty: '蓝图为干跑预估，实际产物以执行结果为准。',
          submittable: SUBMITTABLE.has(plan.engine),
        },
      ];
    }),
  );

  router.add(
    'POST',
    `${ZAQ}/goals`,
    signedIn(({ body, token }) => {
      const plan = checkGoal(body);
      if (plan.refusal) return [200, { ok: false, reason: plan.refusal }];
      if (!SUBMITTABLE.has(plan.engine)) return [200, { ok: false, reason: '该品类引擎尚未接入提交链' }];
      submissions += 1;
      const pid = `zaqp-${submissions}`;
      projects.set(pid, {
        run: store.project(pid, plan.goal),
        enterprise: enterpriseOf(token),
        proposals: [],
      });
      record(token, 'goal.submit', pid, plan.goal.slice(0, 40));
      return [200, { ok: true, pid }];
    }),
  );

  router.add(
    'GET',
    `${ZAQ}/projects/:pid/files`,
    known(({ params }, { run }) => [200, { ok: true, pid: params.pid, files: filesOf(run) }]),
  );

  router.add(
    'GET',
    `${ZAQ}/projects/:pid/file`,
    known(({ query }, { run }) => {
      const path = query.get('path') ?? '';
      if (!filesOf(run).includes(path)) return [404, { ok: false, error: '路径不在白名单内' }];
      return [200, { ok: true, content: `// ${path}\n// 由 ZAQ 为「${run.goal}」生成\nexport {};\n` }];
    }),
  );

  router.add(
    'GET',
    `${ZAQ}/projects/:pid/report`,
    known(({ params }, { run }) => {
      const { tested } = progressOf(run);
      const checks = tested ? ACCEPTANCE.map((criterion) => ({ criterion, ok: true })) : [];
      return [
        200,
        {
          ok: true,
          pid: params.pid,
          pass: tested ? true : null,
          checks,
          honesty: '机器判据仅为候选，须人审确认。',
        },
      ];
    }),
  );

  router.add(
    'GET',
    `${ZAQ}/projects/:pid/ui-quality`,
    known((_request, { run }) => {
      if (!progressOf(run).built) return [200, { ok: true, applicable: false, checks: [] }];
      return [
        200,
        {
          ok: true,
          applicable: true,
          pass: true,
          determinate: 2,
          failed: 0,
          checks: [
            { criterion: '按钮有可读文字', ok: true, evidence: 'Portal.tsx 共 4 个按钮' },
            { criterion: '表单有标签', ok: true },
            { criterion: '色彩对比度', ok: null },
          ],
          honesty: '仅静态可判项。',
        },
      ];
    }),
  );

  router.add(
    'GET',
    `${ZAQ}/projects/:pid/members`,
    known(({ params }, { run }) => {
      const members = membersOf(run);
      return [200, { ok: true, project_id: params.pid, count: members.length, members }];
    }),
  );

  router.add(
    'GET',
    `${ZAQ}/audit`,
    signedIn(({ query, token }) => {
      const enterprise = enterpriseOf(token);
      const limit = Math.max(1, Number(query.get('limit')) || 50);
      const entries = audit
        .filter((entry) => entry.enterprise === enterprise)
        .slice(0, limit)
        .map(({ enterprise: _own, ...entry }) => entry);
      return [200, { ok: true, entries }];
    }),
  );

  router.add(
    'POST',
    `${ZAQ}/experiences/propose`,
    signedIn(({ body, token }) => {
      const zaq = projectFor(token, body.pid);
      if (!zaq) return [404, { ok: false, error: '项目不存在' }];
      if (!String(body.situation ?? '').trim()) return [200, { ok: false, reason: '缺少情境' }];
      zaq.proposals.push({ situation: body.situation, action: body.action });
      record(token, 'experience.propose', body.pid, String(body.situation).slice(0, 40));
      return [200, { ok: true }];
    }),
  );
}
