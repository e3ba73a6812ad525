import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { subscribeExecutionEvents, type ExecutionStreamOptions } from '../../api/eventStream';
import { listTaskExecutions, type TaskExecutionList } from '../../api/tasks';
import { APP_STATE_KEY } from '../../state/appState';
import { AppProvider } from '../../state/AppStore';
import {
  EMPTY_BOARD,
  loadBoardData,
  postBoardDecision,
  readBoardList,
  type BoardData,
  type BoardListName,
} from '../../api/board';
import { ExecutionVisualizationPage } from './ExecutionVisualizationPage';
import { DRAW_INTERVAL_MS } from './nextDraw';

vi.mock('../../api/eventStream', () => ({ subscribeExecutionEvents: vi.fn() }));
vi.mock('../../api/tasks', async (original) => ({
  ...(await original<typeof import('../../api/tasks')>()),
  listTaskExecutions: vi.fn(),
}));
vi.mock('../../api/board', async (original) => ({
  ...(await original<typeof import('../../api/board')>()),
  loadBoardData: vi.fn(),
  postBoardDecision: vi.fn(),
}));

const user = userEvent.setup({ delay: null });
const stop = vi.fn();
let stream: ExecutionStreamOptions;

const TASKS = [
  {
    task_key: 'T1',
    title: '门户骨架',
    owner: '执行 Agent',
    status: 'doing',
    progress: 40,
    criteria: [],
    evidence: '',
  },
  { task_key: 'T2', title: '报表导出', owner: '', status: 'todo', progress: 0, criteria: [], evidence: '' },
];

function storeWorkflow(stageIndex: number, cycle = 1) {
  localStorage.setItem(
    APP_STATE_KEY,
    JSON.stringify({ user: null, wf: { stageIndex, cycle, reviews: [] }, chat: [] }),
  );
}

/** The board answers these lists, given as the platform sends them, and fails to load `failed`. */
function showBoard(lists: Partial<Record<BoardListName, object[]>>, failed: BoardListName[] = []) {
  const board: BoardData = { ...EMPTY_BOARD, failed };
  for (const [name, items] of Object.entries(lists))
    Object.assign(board, { [name]: readBoardList(name as BoardListName, items) });
  vi.mocked(loadBoardData).mockResolvedValue(board);
}

/** How many times the board was loaded: its activity loads apart from its other lists. */
const boardReloads = () =>
  vi.mocked(loadBoardData).mock.calls.filter(([, , names]) => names?.includes('activity')).length;

function renderPage() {
  const onGoStage = vi.fn();
  const view = render(
    <AppProvider>
      <ExecutionVisualizationPage onGoStage={onGoStage} />
    </AppProvider>,
  );
  return { ...view, onGoStage };
}

/** One event of the stream, and the frame at which the page draws what it changed. */
const emit = (seq: number, action: string, actor = '规划 Agent') =>
  act(async () => {
    stream.onEvent({ seq, action, actor, timestamp: 1_772_848_860 });
    // The board draws a change at most once an interval, at a frame.
    await new Promise((drawn) => setTimeout(() => requestAnimationFrame(drawn), DRAW_INTERVAL_MS));
  });

const panel = (title: string) => screen.getByText(title).closest('section') as HTMLElement;

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(subscribeExecutionEvents).mockImplementation((_pid, options) => {
    stream = options;
    return stop;
  });
  vi.mocked(listTaskExecutions).mockResolvedValue({ ok: true, items: TASKS, count: 2 });
  showBoard({});
});

describe('without a project', () => {
  it('stays offline with an empty board and still shows the session tasks', async () => {
    localStorage.setItem('kvq_session_id', 's1');
    renderPage();
    await screen.findByText('门户骨架');
    expect(listTaskExecutions).toHaveBeenCalledWith('s1', expect.any(AbortSignal));
    expect(subscribeExecutionEvents).not.toHaveBeenCalled();
    expect(loadBoardData).not.toHaveBeenCalled();
    expect(screen.getByText('离线（不冒充实时，等待真实事件）')).toBeInTheDocument();
    expect(screen.getByText('等待真实事件：收到事件前所有步骤保持待开始')).toBeInTheDocument();
    expect(screen.getByText('2 项进行中')).toBeInTheDocument();
    expect(screen.getAllByText('暂无任务')).toHaveLength(2);
    expect(panel('ZAQ 任务看板').querySelectorAll('.task-bar')).toHaveLength(1);
    expect(document.querySelector('.bd-demand-context')).toHaveAttribute('data-has-context', '0');
    expect(screen.queryByText('需你决策')).toBeNull();
  });

  it('says the task board is loading until its first answer, then what the answer holds', async () => {
    let answer: (list: { ok: boolean; items: never[]; count: number }) => void = () => {};
    vi.mocked(listTaskExecutions).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    renderPage();
    const board = panel('ZAQ 任务看板');
    expect(within(board).getAllByText('加载中…')).toHaveLength(4);
    expect(within(board).queryByText('暂无任务')).toBeNull();
    expect(within(board).getByText('— 项进行中')).toBeInTheDocument();
    await act(async () => answer({ ok: true, items: [], count: 0 }));
    await waitFor(() => expect(within(board).getAllByText('暂无任务')).toHaveLength(4));
    expect(within(board).getByText('0 项进行中')).toBeInTheDocument();
    expect(within(board).queryByText('加载中…')).toBeNull();
  });
});

describe('following a project', () => {
  beforeEach(() => {
    localStorage.setItem('kvq_session_id', 's1');
    localStorage.setItem('kvq_implemented_s1', JSON.stringify({ pid: ' zaq-1 ', status: 'implemented' }));
  });

  it('moves the pipeline with the events, reloads board and tasks, and shows the events as trail', async () => {
    renderPage();
    await waitFor(() => expect(boardReloads()).toBe(1));
    expect(subscribeExecutionEvents).toHaveBeenCalledWith(
      'zaq-1',
      expect.objectContaining({ pollIntervalMs: 4000 }),
    );
    expect(screen.getByText('连接中（尚未收到真实事件）')).toBeInTheDocument();
    expect(screen.queryByText('需求已确认 · 已承接至执行看板（由真实事件驱动）')).toBeNull();

    act(() => stream.onStatus('live'));
    await emit(1, 'kickoff', '澄枢总指挥');
    expect(screen.getByText('实时流已连接（收到真实事件）')).toBeInTheDocument();
    expect(screen.getByTitle('实时事件流已连接')).toBeInTheDocument();
    expect(screen.getByText('需求已确认 · 已承接至执行看板（由真实事件驱动）')).toBeInTheDocument();
    expect(listTaskExecutions).toHaveBeenCalledTimes(1);
    expect(boardReloads()).toBe(1);

    await emit(2, 'task.enqueue');
    await waitFor(() => expect(boardReloads()).toBe(2));
    expect(listTaskExecutions).toHaveBeenCalledTimes(2);
    const pipeline = panel('真实执行流水线');
    expect([...pipeline.querySelectorAll('.vp-node')].map((node) => node.getAttribute('data-state'))).toEqual(
      ['done', 'active', 'todo', 'todo', 'todo'],
    );
    expect(within(panel('Agent 扁平组织架构')).getByText('澄枢总指挥')).toHaveClass('viz-actor');
    expect(screen.getByText('2 条真实动作')).toBeInTheDocument();
    expect(document.querySelectorAll('.bd-tl-row')).toHaveLength(2);
  });

  it('switches the timeline to the board activity and names the active demand', async () => {
    localStorage.setItem('kvq_active_demand', JSON.stringify({ title: '客户门户' }));
    localStorage.setItem('kvq_active_pid', 'zaq-9');
    showBoard({
      activity: [{ action: 'file.write', actor: '执行 Agent' }],
      agents: [{ name: '执行 Agent', status: 'working' }],
    });
    renderPage();
    await screen.findByText('1 条真实动作');
    await emit(1, 'kickoff');
    expect(screen.getByText('1 条真实动作')).toBeInTheDocument();
    expect(screen.getByText('客户门户')).toBeInTheDocument();
    expect(screen.getByText('项目 zaq-9')).toBeInTheDocument();
    expect(document.querySelector('.bd-workforce')).toHaveAttribute('data-working', '1');
  });

  it('reloads the tasks on every poll of the fallback', async () => {
    renderPage();
    await waitFor(() => expect(listTaskExecutions).toHaveBeenCalledTimes(1));
    act(() => stream.onStatus('polling'));
    await act(async () => {
      await stream.poll?.();
    });
    expect(listTaskExecutions).toHaveBeenCalledTimes(2);
    expect(screen.getByText('轮询中（SSE 不可用，取真实产物）')).toBeInTheDocument();
  });

  it('ends the subscription when the page goes and ignores later events', async () => {
    const { unmount } = renderPage();
    await waitFor(() => expect(loadBoardData).toHaveBeenCalled());
    unmount();
    expect(stop).toHaveBeenCalled();
    stream.onEvent({ seq: 1, action: 'task.done' });
    expect(listTaskExecutions).toHaveBeenCalledTimes(1);
  });

  it('submits a decision, keeping its buttons disabled until the answer, then reloads the board', async () => {
    showBoard({
      decisions: [{ id: 'dc-1', decision_type: 'choice', prompt: '文案存在分歧', choices: ['导出', '下载'] }],
    });
    let answer: (ok: boolean) => void = () => {};
    vi.mocked(postBoardDecision).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    renderPage();
    await screen.findByText('文案存在分歧');
    await user.click(screen.getByText('确认选择'));
    expect(postBoardDecision).toHaveBeenCalledWith({
      pid: 'zaq-1',
      decision_type: 'choice',
      choice: undefined,
      content: '',
    });
    expect(screen.getByText('驳回')).toBeDisabled();
    const loads = boardReloads();
    await act(async () => answer(true));
    expect(screen.getByText('驳回')).toBeEnabled();
    await waitFor(() => expect(boardReloads()).toBe(loads + 1));

    await user.click(screen.getByText('下载'));
    await user.type(screen.getByPlaceholderText('补充信息 / 说明你的选择…'), '不行');
    await user.click(screen.getByText('驳回'));
    expect(postBoardDecision).toHaveBeenLastCalledWith({
      pid: 'zaq-1',
      decision_type: 'reject',
      choice: undefined,
      content: '不行',
    });
  });
});

describe('the requirement workflow above', () => {
  it('shows a finished workflow all done with the lead delivered', async () => {
    storeWorkflow(6, 2);
    renderPage();
    await screen.findByText('门户骨架');
    const stages = panel('需求全流程导航');
    expect([...stages.querySelectorAll('.vp-node')].map((node) => node.getAttribute('data-state'))).toEqual(
      Array(6).fill('done'),
    );
    expect(screen.getByText('全流程已交付')).toBeInTheDocument();
    expect(screen.getByText('第 2 轮')).toHaveClass('stepper-cycle');
  });

  it('opens an agent in a drawer that its backdrop closes and a click inside does not', async () => {
    storeWorkflow(2);
    renderPage();
    await screen.findByText('门户骨架');
    await user.click(screen.getByText('架构 Agent'));
    const drawer = screen.getByRole('dialog', { name: '架构 Agent' });
    expect(within(drawer).getByText('编写解决方案与架构')).toBeInTheDocument();
    expect(within(drawer).getByText('待审核')).toBeInTheDocument();
    expect(within(drawer).getByText('92%')).toBeInTheDocument();
    await user.click(within(drawer).getByText('无误报/遗漏'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.click(screen.getByTestId('drawer-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('hands the stage choices to the frame', async () => {
    const { onGoStage } = renderPage();
    await user.click(screen.getByText('需求澄清'));
    expect(onGoStage).toHaveBeenCalledWith('clarify');
  });
});

const EVENT_EVERY_MS = 50;
const BURST_EVENTS = 80;

/** The platform after `step` events: its board's newest activity and its one task name the step. */
const boardAt = (step: number): BoardData => ({
  ...EMPTY_BOARD,
  activity: readBoardList('activity', [
    { action: 'task.progress', actor: '执行 Agent', detail: `第 ${step} 步`, evidence_id: `ev-${step}` },
  ]),
});
const tasksAt = (step: number): TaskExecutionList => ({
  ok: true,
  items: [
    {
      task_key: 'T1',
      title: `第 ${step} 步的任务`,
      owner: '',
      status: 'doing',
      progress: 0,
      criteria: [],
      evidence: '',
    },
  ],
  count: 1,
});

/** What the page shows as the platform's step: the trail's newest row and the task board. */
const SHOWN: [string, () => string | undefined][] = [
  ['the trail', () => [...document.querySelectorAll<HTMLElement>('.bd-evidence')].at(-1)?.dataset.evidence],
  ['the task board', () => document.querySelector('.tm-title')?.textContent ?? undefined],
];
const stepShownBy = (read: () => string | undefined) => Number(/\d+/.exec(read() ?? '')?.[0] ?? -1);

let step = 0;

/**
 * Every load is answered with the platform's state when it was asked for, `answerMs(n)` later for
 * the n-th load (counted from 0) of its list.
 */
function slowPlatform(answerMs: (n: number) => number) {
  const later = <T,>(n: number, answer: T) =>
    new Promise<T>((resolve) => setTimeout(() => resolve(answer), answerMs(n)));
  let boardLoads = 0;
  let taskLoads = 0;
  vi.mocked(loadBoardData).mockImplementation(() => later(boardLoads++, boardAt(step)));
  vi.mocked(listTaskExecutions).mockImplementation(() => later(taskLoads++, tasksAt(step)));
}

/** The page opened on a project whose board and tasks have answered once. */
async function openPage() {
  renderPage();
  await act(() => vi.advanceTimersByTimeAsync(1000));
}

/** Streams the events of the burst; answers the steps the page showed after each, by what shows them. */
async function burst() {
  const seen = SHOWN.map(() => [] as { at: number; step: number }[]);
  for (let i = 0; i < BURST_EVENTS; i += 1) {
    step += 1;
    act(() => stream.onEvent({ seq: step, action: 'task.progress', actor: '执行 Agent' }));
    await act(() => vi.advanceTimersByTimeAsync(EVENT_EVERY_MS));
    SHOWN.forEach(([, read], j) => seen[j].push({ at: Date.now(), step: stepShownBy(read) }));
  }
  return seen;
}

/** The longest time (ms) between two changes of the step shown, from the burst's start. */
function longestWait(seen: { at: number; step: number }[], start: number) {
  let last = start;
  let longest = 0;
  let shown = seen[0].step;
  for (const { at, step: now } of seen) {
    if (now !== shown) {
      longest = Math.max(longest, at - last);
      last = at;
      shown = now;
    }
  }
  return Math.max(longest, seen.at(-1)!.at - last);
}

describe('lists answered slower than events arrive', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    step = 0;
    localStorage.setItem('kvq_session_id', 's1');
    localStorage.setItem('kvq_implemented_s1', 'zaq-1');
  });
  afterEach(() => vi.useRealTimers());

  it('draw newer answers all through a burst, and the last state once it has ended', async () => {
    // Each answer takes six times the time between two events.
    slowPlatform(() => 6 * EVENT_EVERY_MS);
    await openPage();
    const start = Date.now();
    const seen = await burst();
    SHOWN.forEach(([what], j) => {
      expect(longestWait(seen[j], start), what).toBeLessThanOrEqual(1000);
      expect(new Set(seen[j].map((s) => s.step)).size, what).toBeGreaterThan(BURST_EVENTS / 12);
    });
    // Well before the next poll: the burst's last reloads bring the last state.
    await act(() => vi.advanceTimersByTimeAsync(1000));
    for (const [what, read] of SHOWN) expect(stepShownBy(read), what).toBe(BURST_EVENTS);
  });

  it('end on the last state when an older answer arrives after the newest', async () => {
    // Every third load is slow, so the burst's last answers arrive out of order.
    slowPlatform((n) => (n % 3 === 2 ? 900 : 100));
    await openPage();
    await burst();
    await act(() => vi.advanceTimersByTimeAsync(1500));
    for (const [what, read] of SHOWN) expect(stepShownBy(read), what).toBe(BURST_EVENTS);
  });
});
