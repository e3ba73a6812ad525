import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_STATE_KEY } from '../../state/appState';
import { seedStore, userLine } from './ReviewGateFixture';
import { showWorkbenchPage } from './workbenchPage.testkit';
import type { RouteAnswer } from './workbenchPlatform.testkit';

const user = userEvent.setup({ delay: null });

const BASE_ROUTES: Record<string, RouteAnswer> = {
  'POST /interview/session': { ok: true, session_id: 'iv-7', reply: '您好，请说说需求' },
  'POST /interview/turn': (body: Record<string, unknown>) => ({
    ok: true,
    reply: `收到：${String(body.text)}`,
  }),
  'POST /memory/recall': { items: [] },
  'POST /standard-paths/match': { items: [] },
  'GET /external-intel/policy': { url_allowlist: [], note: '' },
  'GET /credentials/supported': { platforms: [] },
  'GET /credentials/status': { items: [] },
};

const showPage = (routes: Record<string, RouteAnswer> = {}) =>
  showWorkbenchPage({ ...BASE_ROUTES, ...routes });

const bubbles = () =>
  screen.getAllByTestId('chat-bubble').map((b) => b.querySelector('.bubble-text')?.textContent);
const storedStage = () => JSON.parse(localStorage.getItem(APP_STATE_KEY) ?? '{}').wf?.stageIndex;

async function say(text: string) {
  await user.click(screen.getByLabelText('访谈输入'));
  await user.paste(text);
  await user.click(screen.getByRole('button', { name: '发送' }));
  await waitFor(() => expect(screen.queryByTestId('typing')).toBeNull());
}

async function fillCard(goal: string, success: string) {
  await user.type(screen.getByLabelText('② 希望达成什么目标？'), goal);
  await user.type(screen.getByLabelText('③ 怎么算成功？（成功标准）'), success);
}

const planButton = () => screen.getByRole('button', { name: /需求已说清，生成方案/ });

beforeEach(() => {
  vi.unstubAllGlobals();
});

describe('interview turns', () => {
  it('opens a session on the first turn, then answers each turn in it with the recalled experiences', async () => {
    let recalls = 0;
    const { requests } = showPage({
      'POST /memory/recall': () => {
        recalls += 1;
        const actions = recalls === 1 ? ['甲', '乙'] : ['丙', '丁', '戊'];
        return { items: actions.map((action) => ({ action })) };
      },
    });
    await say('做个门户');
    expect(bubbles()).toEqual([
      '您好！我是澄枢需求顾问。请告诉我您想做一个什么样的项目或系统？',
      '做个门户',
      '您好，请说说需求',
      '收到：（参考2条企业经验）做个门户',
    ]);
    expect(localStorage.getItem('kvq_session_id')).toBe('iv-7');
    expect(screen.getByText(/参考 2 条企业经验/)).toBeInTheDocument();

    await say('给经销商用');
    expect(screen.getByText(/参考 5 条企业经验/)).toBeInTheDocument();
    expect(requests('POST /interview/session')).toHaveLength(1);
    expect(requests('POST /interview/turn').map((r) => r.body.session_id)).toEqual(['iv-7', 'iv-7']);
    expect(requests('POST /memory/recall')[0].body).toEqual({ query: '做个门户', k: 3 });
    // Only the first turn of the visit, in the interview stage, asks for standard paths.
    expect(requests('POST /standard-paths/match').map((r) => r.body)).toEqual([{ query: '做个门户', k: 3 }]);
    expect(screen.getByText('已对话 2 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });

  it.each([
    [
      'a session answered without an id',
      { 'POST /interview/session': { ok: true } },
      '访谈会话创建失败',
      null,
    ],
    [
      'a turn the platform refuses',
      { 'POST /interview/turn': { ok: false, reason: '会话已过期' } },
      '会话已过期',
      'iv-7',
    ],
    [
      'a network failure',
      { 'POST /interview/turn': new TypeError('Failed to fetch') },
      'Failed to fetch',
      'iv-7',
    ],
  ])('ends %s with a failure line and still counts the turn', async (_, routes, message, stored) => {
    showPage({
      ...routes,
      'POST /memory/recall': new Error('down'),
      'POST /standard-paths/match': new Error('down'),
    });
    await say('做个门户');
    expect(bubbles().at(-1)).toBe(`（对接异常：${message}）`);
    expect(bubbles()).toContain('做个门户');
    expect(localStorage.getItem('kvq_session_id')).toBe(stored);
    expect(screen.getByText('已对话 1 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });

  it('sends nothing for blanks, sends on Enter and makes a new line on Shift+Enter', async () => {
    const { requests } = showPage();
    const input = screen.getByLabelText('访谈输入');
    await user.type(input, '   {Enter}');
    expect(requests('POST /interview/turn')).toHaveLength(0);
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
    await user.clear(input);
    await user.type(input, '第一行{Shift>}{Enter}{/Shift}第二行');
    expect(input).toHaveValue('第一行\n第二行');
    await user.type(input, '{Enter}');
    await waitFor(() => expect(requests('POST /interview/turn')).toHaveLength(1));
    expect(requests('POST /interview/turn')[0].body.text).toBe('第一行\n第二行');
    expect(screen.getByText('已对话 1 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });
  it('ignores a send while a turn is under way and keeps what was typed', async () => {
    let answer: (value: unknown) => void = () => {};
    const { requests } = showPage({
      'POST /interview/turn': () => new Promise((resolve) => (answer = resolve)),
    });
    const input = screen.getByLabelText('访谈输入');
    await user.type(input, '做个门户{Enter}');
    await screen.findByTestId('typing');
    await user.type(input, '再补一句{Enter}');
    expect(input).toHaveValue('再补一句');
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
    answer({ ok: true, reply: '好的' });
    await waitFor(() => expect(screen.queryByTestId('typing')).toBeNull());
    expect(requests('POST /interview/turn')).toHaveLength(1);
    expect(screen.getByText('已对话 1 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });
});

describe('plan hand-off', () => {
  it('needs a turn of this visit and a ready card', async () => {
    showPage();
    await fillCard('返工率降到 10%', '一次审核通过');
    expect(planButton()).toBeDisabled();
    await user.clear(screen.getByLabelText('② 希望达成什么目标？'));
    await say('做个门户');
    expect(planButton()).toBeDisabled();
    expect(screen.getByText('请先填好上方「价值判断卡」的目标与成功标准。')).toBeInTheDocument();
    await user.type(screen.getByLabelText('② 希望达成什么目标？'), '快');
    expect(planButton()).toBeEnabled();
    expect(screen.queryByText('请先填好上方「价值判断卡」的目标与成功标准。')).toBeNull();
  });

  it('waits with the plan until the first turn has reached the platform', async () => {
    let answerTurn: (value: unknown) => void = () => {};
    const { requests } = showPage({
      'POST /interview/turn': () => new Promise((resolve) => (answerTurn = resolve)),
      'POST /interview/iv-7/artifacts': { ok: true },
      'POST /workspace': { ok: true },
    });
    await fillCard('快', '稳');
    await user.type(screen.getByLabelText('访谈输入'), '做个门户{Enter}');
    await screen.findByTestId('typing');
    expect(planButton()).toBeDisabled();
    await user.click(planButton());
    expect(requests('POST /interview/iv-7/artifacts')).toHaveLength(0);
    answerTurn({ ok: true, reply: '好的' });
    await waitFor(() => expect(planButton()).toBeEnabled());
  });

  it.each([
    ['ok false', { ok: false }, '方案生成失败，请稍后重试（当前阶段未推进）'],
    ['no ok', {}, '方案生成失败，请稍后重试（当前阶段未推进）'],
    [
      'a network failure',
      new TypeError('Failed to fetch'),
      '方案生成失败：Failed to fetch（当前阶段未推进）',
    ],
  ])('stays in the interview when generation answers %s', async (_, answer, toast) => {
    const { onGoImplement, requests } = showPage({ 'POST /interview/iv-7/artifacts': answer });
    await say('做个门户');
    await fillCard('快', '稳');
    await user.click(planButton());
    expect(await screen.findByRole('status')).toHaveTextContent(toast);
    await waitFor(() => expect(storedStage()).toBe(0));
    expect(localStorage.getItem('kvq_implement_bridge')).toBeNull();
    expect(requests('POST /workspace')).toHaveLength(0);
    expect(onGoImplement).not.toHaveBeenCalled();
  });

  it('moves to the first gate and hands the first user line, cut to 300 characters, to implementation', async () => {
    const { onGoImplement, requests } = showPage({
      'POST /interview/iv-7/artifacts': { ok: true },
      'POST /workspace': new Error('down'),
    });
    const long = '需'.repeat(500);
    await say(long);
    await say('给经销商用');
    await fillCard('快', '稳');
    await user.click(planButton());
    await waitFor(() => expect(onGoImplement).toHaveBeenCalledTimes(1));
    expect(onGoImplement).toHaveBeenCalledWith();
    const bridge = JSON.parse(localStorage.getItem('kvq_implement_bridge') ?? '{}');
    expect(bridge).toEqual({ sessionId: 'iv-7', goal: '需'.repeat(300), at: expect.any(Number) });
    expect(requests('POST /workspace')[0].body).toEqual({ session_id: 'iv-7', goal: '需'.repeat(300) });
    // The store saves its state once the change is drawn.
    await waitFor(() => expect(storedStage()).toBe(1));
    expect(screen.getByRole('status')).toHaveTextContent(
      '方案已生成，已带入「需求实现」——确认蓝图后即可开工',
    );
    expect(screen.queryByTestId('decision-card')).toBeNull();
  });
  it('hands over the session the documents were generated for when storage refuses the session id', async () => {
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === 'kvq_session_id') throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    let sessions = 0;
    const { onGoImplement, requests } = showPage({
      'POST /interview/session': () => ({ ok: true, session_id: `iv-${(sessions += 1)}` }),
      'POST /interview/iv-2/artifacts': { ok: true },
      'POST /workspace': { ok: true },
    });
    try {
      await say('做个门户');
      await fillCard('快', '稳');
      await user.click(planButton());
      await waitFor(() => expect(onGoImplement).toHaveBeenCalled());
      expect(sessions).toBe(2);
      expect(requests('POST /workspace')[0].body.session_id).toBe('iv-2');
      expect(JSON.parse(localStorage.getItem('kvq_implement_bridge') ?? '{}').sessionId).toBe('iv-2');
    } finally {
      vi.restoreAllMocks();
    }
  });
});

describe('page frame', () => {
  it('switches demand stages through the frame and keeps the chosen priority on a second click', async () => {
    const { onGoStage } = showPage();
    await user.click(screen.getByRole('button', { name: '实时看板' }));
    expect(onGoStage).toHaveBeenCalledWith('board');
    const high = screen.getByRole('button', { name: '高优先' });
    await user.click(high);
    await user.click(high);
    expect(high).toHaveClass('selected');
    await user.click(screen.getByRole('button', { name: '低优先' }));
    expect(high).not.toHaveClass('selected');
  });

  it('clears the toast line 2200 ms after the first toast, also when a second came meanwhile', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      showPage({ 'POST /interview/iv-7/artifacts': { ok: false } });
      await say('做个门户');
      await fillCard('快', '稳');
      await user.click(planButton());
      expect(await screen.findByRole('status')).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(1000));
      await user.click(planButton());
      await screen.findByRole('status');
      act(() => vi.advanceTimersByTime(1300));
      expect(screen.queryByRole('status')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('stage blocks', () => {
  const MATCH = {
    id: 'sp-1',
    task_key: '客户门户',
    goal: '门户上线',
    success_criteria: '一次通过',
    priority: 'high',
    cycle: 1,
    first_pass_rate: 1,
    avg_reuse: 2,
  };

  it('offers the standard paths of the first turn and fills the card from an adopted one', async () => {
    showPage({ 'POST /standard-paths/match': { items: [MATCH] }, 'POST /standard-paths/use': { ok: true } });
    await say('做个门户');
    await user.click(await screen.findByRole('button', { name: '参考此路径' }));
    expect(screen.getByLabelText('② 希望达成什么目标？')).toHaveValue('门户上线');
    expect(screen.getByLabelText('③ 怎么算成功？（成功标准）')).toHaveValue('一次通过');
    expect(screen.getByRole('button', { name: '高优先' })).toHaveClass('selected');
    expect(planButton()).toBeEnabled();
  });

  it('shows a document gate with its platform document, and after a send-back matches paths again', async () => {
    seedStore({ stageIndex: 2, cycle: 1, reviews: [] }, [userLine('做个门户')], 'iv-7');
    const { requests } = showPage({
      'GET /interview/iv-7/artifacts/solution': { ok: true, artifact: { architecture: '单体' } },
      'POST /interview/iv-7/artifacts/decision': { ok: true },
    });
    expect(await screen.findByTestId('real-artifact')).toHaveTextContent(
      '解决方案（基于需求方案生成）技术架构单体',
    );
    expect(screen.queryByTestId('decision-card')).toBeNull();
    await user.type(screen.getByPlaceholderText('审核意见（退回时必填，将作为修改依据）'), '补充性能要求');
    await user.click(screen.getByRole('button', { name: /退回修改/ }));
    expect(await screen.findByTestId('decision-card')).toBeInTheDocument();
    await waitFor(() => expect(storedStage()).toBe(0));
    await say('首页两秒内打开');
    expect(requests('POST /standard-paths/match')).toHaveLength(1);
    expect(screen.getByText('已对话 1 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });

  it('shows the execution figures and the execute panel in the execute stage', async () => {
    seedStore({ stageIndex: 4, cycle: 1, reviews: [] }, [userLine('做个门户')], 'iv-7');
    showPage({
      'GET /tasks/executions': {
        ok: true,
        items: [{ task_key: 't1', title: '登录页', status: 'doing', progress: 40 }],
      },
    });
    expect(await screen.findByText('执行与核验进度')).toBeInTheDocument();
    expect(screen.getByTestId('execution-bridge')).toBeInTheDocument();
    expect(screen.queryByTestId('review-gate')).toBeNull();
  });

  it('shows the done view for a finished workflow, and a new project brings back an empty card', async () => {
    seedStore({ stageIndex: 6, cycle: 1, reviews: [] }, [userLine('做个门户')], 'iv-7');
    showPage();
    expect(screen.getByText('项目已全部完工')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: /开启新项目/ }));
    expect(await screen.findByTestId('decision-card')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('已开启新项目');
    expect(screen.getByText('已对话 0 轮，AI 会主动追问关键信息。')).toBeInTheDocument();
  });
});
