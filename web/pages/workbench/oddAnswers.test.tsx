// The workbench's paths of action against a platform whose answers are bent in every way the stub's
// chaos mode bends them: nothing throws, nothing meaningless reaches the screen, and the reads that
// the pages rely on hold for single odd answers too.
import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MUTATIONS } from '../../../stub-platform/chaos.mjs';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { recordNotices } from '../../kit/noticeLog.testkit';
import { DISPLAY_LIMIT } from '../../lib/cutText';
import { GREETING, SESSION_ID_KEY } from '../../state/appState';
import type { ChatMessage } from '../../state/types';
import { workflowOf } from '../../state/workflowFixture';
import { ChatBubble } from './ChatBubble';
import { ExecuteStagePanel } from './ExecuteStagePanel';
import { seedStore, userLine } from './ReviewGateFixture';
import { freezeRefusalText } from './StandardPathFreeze';
import { StandardPathRecommendations } from './StandardPathRecommendations';
import { showWorkbenchPage } from './workbenchPage.testkit';
import { routePlatform, type RouteAnswer } from './workbenchPlatform.testkit';

const user = userEvent.setup({ delay: null });

const SESSION = 'iv-9';
const REF = { pid: 'zaq-1', engine: 'engine_b_codegen', submitted_at: '2026-03-07 02:00:00' };
const PATH = {
  id: 'sp-1',
  task_key: '报表导出',
  goal: '导出月报',
  success_criteria: '一次通过',
  priority: 'high',
  cycle: 1,
  first_pass_rate: 1,
  avg_reuse: 2,
  score: 0.8,
};
const task = (task_key: string, title: string) => ({
  task_key,
  title,
  owner: '执行 Agent',
  status: 'todo',
  progress: 0,
  criteria: ['页面可打开'],
  evidence: '',
});
const DOCUMENT = { ok: true, artifact: { problem: '客服电话多', requirements: ['查订单', '开发票'] } };

/** Well-formed answers for every request of the workbench, as the stub platform gives them. */
const ROUTES: Record<string, RouteAnswer> = {
  'POST /interview/session': { ok: true, session_id: SESSION, reply: '您好，请说说需求' },
  'POST /interview/turn': (body: Record<string, unknown>) => ({
    ok: true,
    reply: `收到：${String(body.text)}`,
  }),
  'POST /memory/recall': {
    ok: true,
    items: [{ id: 'e1', situation: '门户', action: '先访谈', outcome: '好' }],
  },
  'POST /standard-paths/match': { ok: true, items: [PATH] },
  'POST /standard-paths/use': { ok: true, uses: 3 },
  'GET /external-intel/policy': {
    ok: true,
    url_allowlist: ['https://news.example.com'],
    min_text_bytes: 1024,
    readonly: true,
    human_review_required: true,
    note: '仅抓取白名单内的公开来源',
  },
  'POST /external-intel/fetch': {
    ok: true,
    items: [
      { url: 'https://news.example.com/a', trusted: true, excerpt: '上线后客服电话减少一半', bytes: 2048 },
      { url: 'https://x.example.com', trusted: false, excerpt: '', bytes: 0, reason: 'url_not_allowed' },
    ],
  },
  'GET /credentials/supported': { ok: true, platforms: ['weibo', 'v2ex'] },
  'GET /credentials/status': { ok: true, items: [{ platform: 'weibo', configured: true }] },
  'POST /credentials/set': { ok: true },
  'POST /credentials/delete': { ok: true },
  [`POST /interview/${SESSION}/artifacts`]: { ok: true },
  [`GET /interview/${SESSION}/artifacts/requirements_report`]: DOCUMENT,
  [`GET /interview/${SESSION}/artifacts/solution`]: DOCUMENT,
  [`POST /interview/${SESSION}/artifacts/decision`]: { ok: true },
  'POST /memory/propose': { ok: true },
  'POST /workspace': { ok: true },
  'POST /loops/archive': { ok: true },
  'POST /standard-paths/freeze': { ok: true, reason: '', path: { id: 'sp-2' } },
  'GET /tasks/executions': { ok: true, items: [task('T1', '门户'), task('constructor', '构造')], count: 2 },
  'GET /tasks/execute/summary': {
    total: 2,
    by_status: { todo: 2 },
    avg_progress: 10,
    done_rate: 0,
    verifiable_count: 1,
  },
  'GET /llm/usage': { total_calls: 3, total_tokens: 1200, total_est_cost_cny: 0.12, by_model: {} },
  'GET /execution/T1/artifact': { ok: true, artifact_ref: REF },
  'POST /execution/submit': { ok: true, artifact_ref: REF, reason: '' },
};

/** What only a value of the wrong kind turned into text shows. */
const GARBAGE = /\bundefined\b|\bNaN\b|Invalid Date|\[object Object\]|\[native code\]/;

/** Texts on screen that only a broken reader draws, or that were drawn whole however long. */
function faultsOnScreen(): string[] {
  const found: string[] = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent ?? '';
    if (GARBAGE.test(text) || text.trim() === 'null') found.push(text.slice(0, 80));
    if (text.length > DISPLAY_LIMIT + 1) found.push(`${text.length} characters drawn`);
  }
  return found;
}

/** Lets the answers of the requests under way arrive and be drawn. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

const showPage = showWorkbenchPage;

async function say(text: string) {
  await user.click(screen.getByLabelText('访谈输入'));
  await user.paste(text);
  await user.click(screen.getByRole('button', { name: /发送/ }));
  await settle();
}

const enabledButtons = (name: RegExp | string) =>
  screen.queryAllByRole('button', { name }).filter((button) => !button.hasAttribute('disabled'));

async function clickEach(name: RegExp | string) {
  for (const button of enabledButtons(name)) {
    await user.click(button);
    await settle();
  }
}

const bubbles = () =>
  screen.getAllByTestId('chat-bubble').map((b) => b.querySelector('.bubble-text')?.textContent ?? '');

beforeEach(() => {
  localStorage.clear();
});

// Whole journeys through the workbench drawn by jsdom: on a loaded machine each takes far longer
// than a single check.
const JOURNEY_MS = 90_000;

describe.each(Object.keys(MUTATIONS))('the workbench under %s', { timeout: JOURNEY_MS }, (mutation) => {
  it('takes the interview from the first turn to the plan', async () => {
    const page = showPage(ROUTES, mutation);
    await settle();
    await say('客户能自己查订单');
    await say('给经销商用');
    await clickEach('参考此路径');

    const intel = screen.getByTestId('intel-card');
    await user.type(within(intel).getByLabelText('外部来源 URL'), 'https://news.example.com/a');
    await user.click(within(intel).getByRole('button', { name: '抓取' }));
    await settle();
    await clickEach('引用进需求方案');
    await user.click(within(intel).getByRole('button', { name: /我的平台账号/ }));
    await user.type(within(intel).getByLabelText('平台 Cookie'), 'SUB=abcdefghijk');
    await clickEach('保存账号');

    const goal = screen.getByLabelText('② 希望达成什么目标？');
    if (!(goal as HTMLInputElement).value) await user.type(goal, '客服电话减少一半');
    await user.type(screen.getByLabelText('③ 怎么算成功？（成功标准）'), '首页两秒内打开');
    const notices = recordNotices();
    await clickEach(/需求已说清，生成方案/);

    expect(faultsOnScreen()).toEqual([]);
    // Every turn ends in a reply or a line that names the failure.
    expect(bubbles().slice(-1)[0]).not.toBe('给经销商用');
    const stored = localStorage.getItem(SESSION_ID_KEY);
    expect(stored === null || (stored !== '' && !stored.includes('[object'))).toBe(true);
    if (page.onGoImplement.mock.calls.length === 0) expect(notices()).not.toEqual([]);
  });

  it('passes the review gates and sends a stage back', async () => {
    seedStore(workflowOf(1, 1), [GREETING, userLine('客户能自己查订单')], SESSION);
    showPage(ROUTES, mutation);
    await settle();
    await clickEach(/审核通过，继续/);
    await user.type(screen.getByPlaceholderText('审核意见（退回时必填，将作为修改依据）'), '太贵');
    await clickEach(/退回修改/);
    expect(faultsOnScreen()).toEqual([]);
    expect(screen.getByTestId('workbench')).toBeInTheDocument();
  });

  it('accepts the result and freezes the loop as a standard path', async () => {
    const approvals: [string, string][] = [
      ['requirement', 'accept'],
      ['solution', 'accept'],
      ['tasks', 'accept'],
    ];
    seedStore(workflowOf(5, 1, approvals), [GREETING, userLine('客户能自己查订单')], SESSION);
    showPage(ROUTES, mutation);
    await settle();
    await clickEach(/确认完工/);
    await clickEach(/固化为标准路径/);
    expect(faultsOnScreen()).toEqual([]);
    expect(screen.getByTestId('standard-path-card')).toBeInTheDocument();
    await clickEach(/开启新项目/);
    expect(screen.getByTestId('workbench')).toBeInTheDocument();
  });

  it('submits the tasks of the execute stage and finishes the verification', async () => {
    seedStore(workflowOf(4, 1), [GREETING, userLine('客户能自己查订单')], SESSION);
    showPage(ROUTES, mutation);
    await settle();
    await clickEach('提交真实实现');
    await clickEach(/核验完成/);
    await settle();
    expect(faultsOnScreen()).toEqual([]);
    expect(screen.getByTestId('accept-figures')).toBeInTheDocument();
  });
});

describe('single odd answers on the paths of action', () => {
  it('keeps an object reply out of the chat and names a session without a text id as a failure', async () => {
    showPage(
      {
        ...ROUTES,
        'POST /interview/session': { ok: true, session_id: { id: 'iv-1' }, reply: '您好' },
      },
      null,
    );
    await say('做个门户');
    expect(bubbles().slice(-1)).toEqual(['（对接异常：访谈会话创建失败）']);
    expect(localStorage.getItem(SESSION_ID_KEY)).toBeNull();

    localStorage.setItem(SESSION_ID_KEY, SESSION);
    routePlatform({ ...ROUTES, 'POST /interview/turn': { ok: true, reply: { text: '回复' } } });
    await say('给经销商用');
    expect(bubbles().slice(-2)).toEqual(['给经销商用', '（对接异常：访谈回复失败，请重试）']);
  });

  // A turn answered without a reply text adds no empty consultant line: it shows the failure.
  it.each([[{}], [{ ok: true, reply: '' }], [{ ok: true, reply: null, text: '' }]])(
    'shows a turn answered %j as a failure, not as an empty reply',
    async (answer) => {
      localStorage.setItem(SESSION_ID_KEY, SESSION);
      showPage({ ...ROUTES, 'POST /interview/turn': answer }, null);
      await say('做个门户');
      expect(bubbles().slice(-2)).toEqual(['做个门户', '（对接异常：访谈回复失败，请重试）']);
    },
  );

  it('starts a new session instead of sending an id stored as "[object Object]"', async () => {
    localStorage.setItem(SESSION_ID_KEY, '[object Object]');
    const { requests } = showPage(ROUTES, null);
    await say('做个门户');
    expect(requests('POST /interview/turn').map((r) => r.body.session_id)).toEqual([SESSION]);
    expect(localStorage.getItem(SESSION_ID_KEY)).toBe(SESSION);
  });

  it('draws a stored chat line whose fields are no texts without throwing', () => {
    const line = { id: {}, role: 'ai', text: { text: '对象' }, time: ['09:31'] } as unknown as ChatMessage;
    render(<ChatBubble message={line} />);
    expect(screen.getByTestId('chat-bubble')).toHaveTextContent(/^$/);
  });

  it('cuts a long reply once for display', async () => {
    showPage({ ...ROUTES, 'POST /interview/turn': { ok: true, reply: '长'.repeat(100_000) } }, null);
    await say('做个门户');
    expect(bubbles().slice(-1)[0]).toHaveLength(2001);
  });

  it.each(['status-500', 'html-200'])(
    'says under %s that the execute stage could not load',
    async (mutation) => {
      seedStore(workflowOf(4, 1), [GREETING], SESSION);
      showPage(ROUTES, mutation);
      await settle();
      expect(screen.getByTestId('execution-bridge')).toHaveTextContent(LOAD_FAILED_TEXT);
      expect(screen.getByTestId('execute-figures')).toHaveTextContent('平均完成度 — · 已完成 —/— · 可核验 —');
      expect(screen.getByTestId('execute-figures')).toHaveTextContent(
        `暂无用量数据（估算）${LOAD_FAILED_TEXT}`,
      );
    },
  );

  it('names a session answered with a page that is no JSON in the failure line', async () => {
    showPage(ROUTES, 'html-200');
    await say('做个门户');
    expect(bubbles().slice(-1)).toEqual(['（对接异常：平台应答无法读取（HTTP 200））']);
  });

  it('offers tasks keyed "constructor" and "__proto__" for submission, and no task without a key', () => {
    const onSubmit = vi.fn();
    const tasks = [task('constructor', '构造'), task('__proto__', '原型'), task('', '无编号')];
    render(
      <ExecuteStagePanel
        tasks={tasks}
        loadFailed={false}
        loading={false}
        refs={new Map()}
        submittingKey=""
        onSubmit={onSubmit}
        onFinish={vi.fn()}
        onGoVisual={vi.fn()}
      />,
    );
    const buttons = screen.getAllByRole('button', { name: '提交真实实现' });
    expect(buttons.map((button) => button.hasAttribute('disabled'))).toEqual([false, false, true]);
    expect(buttons[2]).toHaveAttribute('title', '该任务缺少任务编号，无法提交');
  });

  it('skips null tasks and says when an accepted submission names no project', async () => {
    seedStore(workflowOf(4, 1), [GREETING], SESSION);
    showPage(
      {
        ...ROUTES,
        'GET /tasks/executions': { ok: true, items: [null, task('T2', '导出'), 'T3'] },
        'POST /execution/submit': { ok: true, artifact_ref: { engine: 'zaq' } },
      },
      null,
    );
    await settle();
    expect(screen.getAllByRole('button', { name: '提交真实实现' })).toHaveLength(1);
    expect(screen.getByTestId('execute-figures')).toHaveTextContent('已完成 0/2');
    const notices = recordNotices();
    await clickEach('提交真实实现');
    expect(notices()).toContain('提交未成功：平台未返回项目编号');
  });

  it('shows a summary and a usage whose fields are of no usable type as unknown, not as zeros', async () => {
    seedStore(workflowOf(4, 1), [GREETING], SESSION);
    showPage(
      {
        ...ROUTES,
        'GET /tasks/executions': { ok: true, items: [], count: 0 },
        'GET /tasks/execute/summary': { by_status: 'x' },
        'GET /llm/usage': { total_tokens: 'many' },
      },
      null,
    );
    await settle();
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('平均完成度 — · 已完成 —/0 · 可核验 —');
    expect(figures).toHaveTextContent(`暂无用量数据（估算）${LOAD_FAILED_TEXT}`);
    expect(figures).not.toHaveTextContent('累计 0 tokens');
  });

  it('offers no adoption of a path without an id, and keys repeated ids apart', () => {
    const onAdopt = vi.fn();
    const matches = [PATH, { ...PATH, id: '' }, { ...PATH, task_key: '重复' }];
    render(<StandardPathRecommendations matches={matches} adoptedId="sp-1" onAdopt={onAdopt} />);
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((button) => button.textContent)).toEqual(['已采用', '参考此路径', '已采用']);
    expect(buttons[1]).toBeDisabled();
    expect(buttons[1]).toHaveAttribute('title', '该路径缺少编号，无法参考');
  });

  it.each([
    ['constructor', 'constructor'],
    ['__proto__', '__proto__'],
    ['', '未知原因'],
    ['injection', '内容未通过安全检测'],
  ])('words the freeze refusal %j as %j', (reason, text) => {
    expect(freezeRefusalText(reason)).toBe(text);
  });
});
