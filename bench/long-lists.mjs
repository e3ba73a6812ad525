// The pages whose lists come from the platform and can run to thousands of records, each with 3,000
// records beside 30: opening the list, the rows it leaves in the page, and a keystroke in a field of
// the same page.
import { goTo, openFrame } from './lib/browser.mjs';
import { median } from './lib/report.mjs';
import { runTwinBench } from './lib/twinBench.mjs';
import { keyLatencies, recordKeyLatencies, timeClickToRows } from './lib/timing.mjs';

const SIZES = { large: 3000, small: 30 };
const TYPED = '审批流需求怎么梳理abc';
const T0 = Date.UTC(2026, 0, 1);
const dateText = (i) => new Date(T0 + i * 3_600_000).toISOString();
const list = (count, record) => ({ ok: true, items: Array.from({ length: count }, (_, i) => record(i)) });
const DEPARTMENTS = ['产品部', '研发部', '市场部', '财务部', '运营部'];

const candidate = (i) => ({
  id: `mc-${i}`,
  owner: `员工${i}`,
  department: DEPARTMENTS[i % DEPARTMENTS.length],
  created_at: dateText(i),
  situation: `客户提了含审批流的需求 ${i}`,
  action: `先问清审批人和层级再出方案 ${i}`,
  outcome: i % 2 ? `需求方案一次通过 ${i}` : '',
  status: 'pending',
});

const experience = (i) => ({
  id: `ex-${i}`,
  situation: `客户提了含审批流的需求 ${i}`,
  action: `先问清审批人和层级再出方案 ${i}`,
  outcome: `需求方案一次通过 ${i}`,
  confidence: (i % 100) / 100,
  attempts: i % 9,
  ok_count: i % 7,
  fail_count: i % 3,
  reuse_count: i % 11,
});

async function scriptMemory(servers, count) {
  await servers.script('GET', '/api/v1/vra/memory/stats', {
    experiences: count,
    avg_confidence: 0.6,
    total_reuse: 40,
  });
  await servers.script('GET', '/api/v1/vra/memory/candidates', list(count, candidate));
  await servers.script('GET', '/api/v1/vra/memory/experiences', list(count, experience));
}

const member = (i) => ({
  user_id: `u-${i}`,
  display_name: `员工 ${i}`,
  phone: `138${String(i).padStart(8, '0')}`,
  department: DEPARTMENTS[i % DEPARTMENTS.length],
  role: i % 50 ? 'member' : 'tenant_admin',
  active: i % 13 ? 1 : 0,
});

/** Each page: who signs in, what the platform answers, how the list is opened and which field is typed in. */
const PAGES = [
  {
    title: 'memory center: review queue',
    phone: '13700000021',
    script: scriptMemory,
    enter: async (page) => {
      await goTo(page, '记忆中心');
      await page.locator('.mc-tab').nth(1).waitFor();
      await page.locator('.mc-loading').waitFor({ state: 'detached' });
    },
    open: { selector: '.mc-tab', text: '审核队列', rows: '[data-testid="mc-candidate"]', count: 3 },
    field: (page) => page.getByPlaceholder('审核意见（驳回时填写）').first(),
  },
  {
    title: 'memory center: experience library',
    phone: '13700000022',
    script: scriptMemory,
    enter: async (page) => {
      await goTo(page, '记忆中心');
      await page.locator('.mc-loading').waitFor({ state: 'detached' });
    },
    open: { selector: '.mc-tab', text: '经验库', rows: '[data-testid="mc-library-exp"]', count: 3 },
  },
  {
    title: 'knowledge base: chunks of a document',
    phone: '13700000023',
    script: async (servers, count) => {
      await servers.script(
        'GET',
        '/api/v1/vra/knowledge/docs',
        list(3, (i) => ({
          id: `kd-${i}`,
          filename: `制度-${i}.md`,
          kind: 'md',
          size_chars: 100,
          chunk_count: count,
          created_at: dateText(i),
        })),
      );
      await servers.script('GET', '/api/v1/vra/knowledge/stats', {
        ok: true,
        docs: 3,
        chunks: count,
        used_chunks: 0,
      });
      await servers.script(
        'GET',
        '/api/v1/vra/knowledge/docs/kd-0/chunks',
        list(count, (i) => ({
          id: `kc-${i}`,
          heading: i % 4 ? `第 ${i} 节` : '',
          text: `审批流需求先问清审批人和层级，再出方案。片段 ${i}`,
          use_count: i % 5,
          source_ref: `制度-0.md#${i}`,
        })),
      );
    },
    enter: async (page) => {
      await goTo(page, '知识库');
      await page.locator('.kn-doc').first().waitFor();
    },
    open: { selector: '.kn-doc', text: '制度-0.md', rows: '.kn-chunk', count: 3 },
    field: (page) => page.getByPlaceholder('问点什么，例如：审批流需求怎么梳理？'),
  },
  {
    title: 'enterprise console: employees',
    phone: '13700000024',
    role: 'tenant_admin',
    script: scriptTenant,
    enter: async () => {},
    open: { selector: '.sb-nav-item', text: '企业管理', rows: '[data-testid="employee-row"]', count: 3 },
    field: (page) => page.getByPlaceholder('新部门名称'),
  },
  {
    title: 'enterprise console: invite form',
    phone: '13700000029',
    role: 'tenant_admin',
    script: scriptTenant,
    enter: async () => {},
    open: { selector: '.sb-nav-item', text: '企业管理', rows: '[data-testid="employee-row"]', count: 3 },
    field: async (page) => {
      await page.getByRole('button', { name: '+ 邀请员工' }).click();
      return page.getByLabel('姓名');
    },
  },
  {
    title: 'platform console: enterprises',
    phone: '13700000025',
    role: 'platform_admin',
    script: scriptPlatform,
    enter: async () => {},
    open: { selector: '.sb-nav-item', text: '平台管理', rows: '[data-testid="enterprise-row"]', count: 3 },
    field: async (page) => {
      await page.getByRole('button', { name: '+ 添加企业' }).click();
      return page.getByLabel('企业全称');
    },
  },
  {
    title: 'platform console: users',
    phone: '13700000026',
    role: 'platform_admin',
    script: scriptPlatform,
    enter: async (page) => {
      await goTo(page, '平台管理');
      await page.getByTestId('enterprise-row').first().waitFor();
    },
    open: { selector: '.tk-filter', text: '用户与角色', rows: '[data-testid="user-row"]', count: 3 },
  },
  {
    title: 'problem feedback: reports',
    phone: '13700000027',
    script: async (servers, count) => {
      await servers.script('GET', '/api/v1/vra/feedback/overview', {
        stats: { pending: count, processing: 0, replied: 0 },
        overdue_count: 0,
      });
      await servers.script('GET', '/api/v1/vra/feedback', {
        ...list(count, (i) => ({
          id: `fb-${i}`,
          status: ['pending', 'processing', 'replied'][i % 3],
          content: `导出报表时页面卡住，第 ${i} 次`,
          category: 'bug',
          created_at: dateText(i),
          attachments: i % 4 ? [] : [{ id: 'a', mime: 'image/png', size: 10 }],
        })),
        count,
      });
    },
    enter: async () => {},
    open: { selector: '.sb-nav-item', text: '问题反馈', rows: '[data-testid="feedback-item"]', count: 3 },
    field: (page) => page.getByLabel('反馈内容', { exact: true }),
  },
  {
    title: 'demand detail: member picker',
    phone: '13700000028',
    script: async (servers, count) => {
      const demand = {
        id: 'dm-0',
        title: '需求 0',
        owner_user_id: 'u-bench',
        session_id: '',
        status: 'active',
        created_at: 1_780_000_000,
      };
      await servers.script('GET', '/api/v1/vra/demands/', { ok: true, items: [demand] });
      await servers.script('GET', '/api/v1/vra/demands/dm-0', { ok: true, demand, participants: [] });
      await servers.script('GET', '/api/v1/vra/demands/available-members', list(count, member));
      // The signed-in user owns the demand, so that the picker is offered.
      await servers.script('GET', '/api/v1/vra/me', { user: { user_id: 'u-bench', role: 'member' } });
    },
    enter: async (page) => {
      await page.getByTestId('demand-item').first().waitFor();
    },
    open: {
      selector: '[data-testid="demand-item"]',
      text: '需求 0',
      rows: '[data-testid="member-option"]',
      count: 3,
    },
    field: (page) => page.getByLabel('需求新标题'),
  },
];

async function scriptTenant(servers, count) {
  await servers.script('GET', '/api/v1/vra/admin/me/enterprise', {
    ok: true,
    enterprise: { id: 'ent-bench', name: '基准测试企业', invite_code: 'INV123', employee_count: count },
  });
  await servers.script('GET', '/api/v1/vra/admin/me/departments', { ok: true, items: DEPARTMENTS });
  await servers.script('GET', '/api/v1/vra/admin/me/users', list(count, member));
}

async function scriptPlatform(servers, count) {
  await servers.script('GET', '/api/v1/vra/admin/overview', {
    ok: true,
    enterprises: count,
    employees: count,
    tenant_admin_count: 60,
    usage: {
      total_llm_calls: 10,
      total_tokens: 1000 * count,
      est_cost_cny: 1.5,
      by_tenant: Array.from({ length: count }, (_, i) => ({ tenant_id: `ent_${i}`, tokens: 1000 })),
    },
  });
  await servers.script(
    'GET',
    '/api/v1/vra/admin/enterprises',
    list(count, (i) => ({
      id: `ent_${i}`,
      name: `企业 ${i}`,
      industry: '制造',
      size: '100-500',
      employee_count: i % 300,
      invite_code: `INV${i}`,
      active: i % 9 ? 1 : 0,
    })),
  );
  await servers.script(
    'GET',
    '/api/v1/vra/admin/users',
    list(count, (i) => ({
      ...member(i),
      tenant_id: `ent_${i % 40}`,
      role: i % 97 ? member(i).role : 'platform_admin',
    })),
  );
}

async function measure(browser, servers, size, spec) {
  await servers.reset();
  await spec.script(servers, SIZES[size]);
  const { page, context, meters } = await openFrame(browser, servers, spec.phone, {}, spec.role);
  await page.locator('.demand-list').waitFor();
  await spec.enter(page);
  await meters.waitIdle();
  const open = await timeClickToRows(page, spec.open);
  await meters.waitIdle();
  const rows = await page.locator(spec.open.rows).count();
  const figures = { open: open.ms, openTask: open.longestTaskMs, rows };
  if (spec.field) {
    const field = await spec.field(page);
    await field.click();
    await meters.waitIdle();
    await recordKeyLatencies(page);
    const before = await meters.read();
    await page.keyboard.type(TYPED, { delay: 80 });
    await meters.waitIdle();
    const after = await meters.read();
    figures.key = median(await keyLatencies(page));
    const perKey = (meter) => (after[meter] - before[meter]) / TYPED.length;
    figures.keyTask = perKey('taskMs');
    figures.keyScript = perKey('scriptMs');
    figures.keyLayout = perKey('layoutMs');
  }
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return figures;
}

const only = process.argv[2];
for (const spec of PAGES.filter((p) => !only || p.title.includes(only))) {
  await runTwinBench({
    title: `${spec.title} (medians)`,
    large: '3,000',
    small: '30',
    measure: (browser, servers, size) => measure(browser, servers, size, spec),
    rows: [
      ['open: first rows shown (ms)', 'open', ''],
      ['  longest task meanwhile (ms)', 'openTask', ''],
      ['rows in the page', 'rows', ''],
      ...(spec.field
        ? [
            ['keystroke in a field: next frame (ms)', 'key', '≤ 16'],
            ['keystroke: main thread per key (ms)', 'keyTask', ''],
            ['  of which script (ms)', 'keyScript', ''],
            ['  of which style and layout (ms)', 'keyLayout', ''],
          ]
        : []),
    ],
  });
  console.log('');
}
