// The stage documents the platform generates from an interview: a requirements report, a solution
// and a task list with acceptance criteria, the same fixed documents for every session, available
// once generated for that session.
import { onlySignedIn } from './signedIn.mjs';

const BASE = '/api/v1/vra/interview';

export const DOCUMENTS = {
  requirements_report: {
    title: '客户自助门户',
    problem: '客户查订单、开发票都要打电话给客服，高峰期排队严重。',
    goal: '客户在门户里自助完成查询与开票',
    requirements: ['按订单号或日期查询订单', '对已完成订单申请电子发票'],
    acceptance: ['首页两秒内打开', '开票申请一次提交成功'],
    open_questions: [],
  },
  solution: {
    architecture: '门户前端 + 订单查询服务 + 开票服务，复用现有账号体系',
    design: [{ title: '订单查询', rationale: '只读接口，按客户隔离' }],
    deliverables: ['门户页面', '查询与开票接口'],
  },
  task_list: {
    tasks: [
      { id: 'T1', title: '订单查询页', criteria: ['按订单号查到订单'] },
      { id: 'T2', title: '电子发票申请', criteria: ['提交后生成发票记录'] },
    ],
  },
};

export function register(router, context) {
  const signedIn = onlySignedIn(context);
  const generated = new Set();

  router.add(
    'POST',
    `${BASE}/:sessionId/artifacts`,
    signedIn(({ params }) => {
      generated.add(params.sessionId);
      return [200, { ok: true, kinds: Object.keys(DOCUMENTS) }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:sessionId/artifacts/:kind`,
    signedIn(({ params }) => {
      const artifact = Object.hasOwn(DOCUMENTS, params.kind) ? DOCUMENTS[params.kind] : undefined;
      if (!artifact) return [404, { ok: false, error: '未知产物类型' }];
      if (!generated.has(params.sessionId)) return [200, { ok: false, reason: 'not_generated' }];
      return [200, { ok: true, artifact }];
    }),
  );
}
