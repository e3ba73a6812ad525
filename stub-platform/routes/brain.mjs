// The central brain's public manifest and the read-only capabilities the platform opens to the
// desktop, with fixed contents. A forced refresh answers the same tools with a new sync count.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const TOOLS = [
  {
    name: 'kb.search',
    description: '在企业知识库中检索片段并给出来源',
    when_to_use: '回答需要依据企业文档的问题',
    scope: 'read',
  },
  {
    name: 'memory.recall',
    description: '召回与当前情境相似的组织经验',
    when_to_use: '开始一项与既往相似的工作',
    scope: 'read',
  },
  {
    name: 'skill.route',
    description: '为任务挑选合适的技能与执行引擎',
    when_to_use: '任务拆解之后',
    scope: '',
  },
  { name: 'memory.write', description: '', when_to_use: '把人审通过的经验写入经验库', scope: 'write' },
];
const DESKTOP_READABLE = ['kb.search', 'memory.recall'];

export function register(router, context) {
  let syncs = 0;
  const signedIn = (handler) => (request) =>
    signedInUser(context, request.token) ? handler(request) : NOT_SIGNED_IN;

  router.add(
    'GET',
    '/api/v1/vra/brain/manifest',
    signedIn(({ query }) => {
      if (query.get('force') === 'true') syncs += 1;
      return [200, { ok: true, tools: TOOLS, count: TOOLS.length, syncs }];
    }),
  );

  router.add(
    'GET',
    '/api/v1/vra/brain/capabilities',
    signedIn(() => [200, { ok: true, tools: TOOLS.filter((tool) => DESKTOP_READABLE.includes(tool.name)) }]),
  );
}
