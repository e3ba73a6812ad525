import { act, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getExecutionArtifact, submitExecution } from '../../api/execution';
import {
  getTaskExecutionSummary,
  listTaskExecutions,
  type TaskExecution,
  type TaskExecutionList,
  type TaskExecutionSummary,
} from '../../api/tasks';
import { getLlmUsage, type LlmUsage } from '../../api/usage';
import { AppProvider, useApp } from '../../state/AppStore';
import { workflowOf } from '../../state/workflowFixture';
import { EMPTY_DECISION_CARD, type DecisionCard } from './decisionCard';
import { NO_FAILURES, useExecuteStage } from './ExecuteStageData';
import { ExecuteStageFigures } from './ExecuteStageFigures';
import { executionGoalText } from './ExecuteStageGoal';
import { ExecuteStagePanel } from './ExecuteStagePanel';
import { probedWorkflow, seedStore, WorkflowProbe } from './ReviewGateFixture';

vi.mock('../../api/tasks', () => ({ listTaskExecutions: vi.fn(), getTaskExecutionSummary: vi.fn() }));
vi.mock('../../api/usage', () => ({ getLlmUsage: vi.fn() }));
vi.mock('../../api/execution', () => ({ getExecutionArtifact: vi.fn(), submitExecution: vi.fn() }));

const user = userEvent.setup({ delay: null });

const task = (
  task_key: string,
  title: string,
  criteria: string[] = [],
  extra: Partial<TaskExecution> = {},
) => ({
  task_key,
  title,
  owner: '执行 Agent',
  status: 'todo',
  progress: 0,
  criteria,
  evidence: '',
  ...extra,
});
const summary = {
  total: 3,
  by_status: { done: 1 },
  avg_progress: 37.5,
  done_rate: 0.666,
  verifiable_count: 2,
};
const usage = { total_tokens: 1200, total_est_cost_cny: 0.12345 } as LlmUsage;
const ref = (pid: string) => ({ pid, engine: 'zaq', submitted_at: '2026-03-07 02:00:00' });
/** Only T1 has an artifact; every other key answers 404. */
const onlyT1Artifact = async (key: string) =>
  key === 'T1' ? { ok: true, artifact_ref: ref('p-1') } : Promise.reject(new Error('HTTP 404'));

describe('the goal a task is submitted with', () => {
  const card = (goal: string, success: string): DecisionCard => ({ priority: '', goal, success });
  it.each([
    [
      'the task criteria',
      task('T1', '报表导出', ['页面可打开', '导出成功']),
      card('', ''),
      '报表导出｜验收：页面可打开、导出成功',
    ],
    ['the card success', task('T1', '报表导出'), card('', '一次通过'), '报表导出｜验收：一次通过'],
    ['the pointer', task('T1', '报表导出'), card('', ''), '报表导出｜验收：见任务清单'],
    [
      'the card goal first',
      task('T1', '报表导出', ['导出成功']),
      card('客户自助', '一次通过'),
      '客户自助｜验收：导出成功',
    ],
    [
      'absent criteria as none',
      { title: '报表导出' } as TaskExecution,
      card('', ''),
      '报表导出｜验收：见任务清单',
    ],
  ])('uses %s', (_case, item, decision, goal) => {
    expect(executionGoalText(item, decision)).toBe(goal);
  });
});

describe('the stage figures', () => {
  it('show the execution progress, each task and the estimated cost', () => {
    render(
      <ExecuteStageFigures
        stageKey="execute"
        tasks={[
          task('T1', '门户', [], { status: 'done', progress: 100, evidence: '已提交' }),
          task('T2', '导出'),
        ]}
        summary={summary}
        usage={usage}
        failed={NO_FAILURES}
        loading={false}
      />,
    );
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('平均完成度 37.5% · 已完成 1/3 · 可核验 2');
    expect(screen.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '37.5');
    expect([...figures.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      ' 门户 · 100% · 已提交',
      ' 导出 · 0%',
    ]);
    expect(figures).toHaveTextContent('累计 1200 tokens · 估算 ¥0.1235');
  });

  it('show the acceptance checklist with the done rate as a whole percentage', () => {
    render(
      <ExecuteStageFigures
        stageKey="accept"
        tasks={[]}
        summary={summary}
        usage={null}
        failed={NO_FAILURES}
        loading={false}
      />,
    );
    const figures = screen.getByTestId('accept-figures');
    expect(figures).toHaveTextContent('任务完成度 1/3（67%）');
    expect(figures).toHaveTextContent('已完成任务与验收标准 1/3');
    expect(figures).toHaveTextContent('暂无用量数据（估算）');
  });

  it.each([
    [
      'without a summary, counting the tasks',
      null,
      [task('T1', 'a')],
      '平均完成度 0% · 已完成 0/1 · 可核验 0',
    ],
    [
      'with a progress above 100, limited',
      { ...summary, avg_progress: 130 },
      [],
      '平均完成度 100% · 已完成 1/3',
    ],
    [
      'with a failed summary as dashes, still counting the tasks',
      null,
      [task('T1', 'a')],
      '平均完成度 — · 已完成 —/1 · 可核验 —',
      { ...NO_FAILURES, summary: true },
    ],
  ])('show the progress %s', (_case, figuresSummary, tasks, text, failed = NO_FAILURES) => {
    render(
      <ExecuteStageFigures
        stageKey="execute"
        tasks={tasks}
        summary={figuresSummary}
        usage={null}
        failed={failed}
        loading={false}
      />,
    );
    expect(screen.getByTestId('execute-figures')).toHaveTextContent(text);
  });
});

function Stage({ card, showToast }: { card: DecisionCard; showToast: (text: string) => void }) {
  const stage = useExecuteStage({ card, showToast });
  return (
    <>
      <ExecuteStagePanel
        tasks={stage.tasks}
        loadFailed={stage.failed.tasks}
        loading={stage.loading}
        refs={stage.refs}
        submittingKey={stage.submittingKey}
        onSubmit={(item) => void stage.submit(item)}
        onFinish={stage.finishVerification}
        onGoVisual={() => undefined}
      />
      <ExecuteStageFigures
        stageKey="execute"
        tasks={stage.tasks}
        summary={stage.summary}
        usage={stage.usage}
        failed={stage.failed}
        loading={stage.loading}
      />
      <WorkflowProbe />
    </>
  );
}

async function renderStage(stageIndex = 4, card = EMPTY_DECISION_CARD) {
  seedStore(workflowOf(stageIndex, 1));
  const showToast = vi.fn();
  await act(async () => {
    render(
      <AppProvider>
        <Stage card={card} showToast={showToast} />
      </AppProvider>,
    );
  });
  return { showToast };
}

const taskBlock = (key: string) => document.querySelector<HTMLElement>(`[data-task="${key}"]`)!;

describe('the execute panel', () => {
  beforeEach(() => {
    vi.mocked(listTaskExecutions)
      .mockReset()
      .mockResolvedValue({
        ok: true,
        items: [task('T1', '门户', ['页面可打开']), task('T2', '导出')],
        count: 2,
      });
    vi.mocked(getTaskExecutionSummary).mockReset().mockResolvedValue(summary);
    vi.mocked(getLlmUsage).mockReset().mockResolvedValue(usage);
    vi.mocked(getExecutionArtifact).mockReset().mockImplementation(onlyT1Artifact);
    vi.mocked(submitExecution).mockReset();
  });

  it('loads the session tasks with their references; a task without one can be submitted', async () => {
    await renderStage();
    expect(listTaskExecutions).toHaveBeenCalledWith('iv-1', expect.any(AbortSignal));
    expect(getTaskExecutionSummary).toHaveBeenCalledWith('iv-1', expect.any(AbortSignal));
    expect(getLlmUsage).toHaveBeenCalledWith('iv-1', expect.any(AbortSignal));
    expect(taskBlock('T1')).toHaveTextContent('T1 · todo引擎 zaqp-1提交于 2026-03-07 02:00:00待人工验收');
    expect(within(taskBlock('T2')).getByRole('button', { name: '提交真实实现' })).toBeEnabled();
  });

  it('shows failed reads as missing, not as real zeros, and says that they failed', async () => {
    vi.mocked(getTaskExecutionSummary).mockResolvedValue({
      total: 0,
      by_status: {},
      avg_progress: 0,
      done_rate: 0,
      verifiable_count: 0,
      ok: false,
    });
    vi.mocked(getLlmUsage).mockResolvedValue({ ...usage, total_tokens: 0, total_est_cost_cny: 0, ok: false });
    vi.mocked(listTaskExecutions).mockResolvedValue({ ok: false, items: [], count: 0, failed: true });
    await renderStage();
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('平均完成度 — · 已完成 —/— · 可核验 —');
    expect(figures).toHaveTextContent('暂无执行记录加载失败，请稍后重试');
    expect(figures).toHaveTextContent('暂无用量数据（估算）加载失败，请稍后重试');
    expect(screen.getByTestId('execution-bridge')).toHaveTextContent('加载失败，请稍后重试');
  });

  // The client says whether the list failed; the stage reads that and nothing else.
  it.each<[string, TaskExecutionList, boolean]>([
    ['failed although it says ok', { ok: true, items: [], count: 0, failed: true }, true],
    ['empty without an ok', { ok: false, items: [], count: 0 }, false],
  ])('shows a task list %s with the load-failed line: %s', async (_case, list, failed) => {
    vi.mocked(listTaskExecutions).mockResolvedValue(list);
    await renderStage();
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('暂无执行记录');
    expect(within(figures).queryByText('加载失败，请稍后重试') !== null).toBe(failed);
  });

  it('says it is loading until the loads answer: no empty list and no zero before', async () => {
    let answer: (list: TaskExecutionList) => void = () => undefined;
    vi.mocked(listTaskExecutions).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    await renderStage();
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('平均完成度 — · 已完成 —/— · 可核验 —');
    expect(within(figures).getByRole('progressbar')).not.toHaveAttribute('aria-valuenow');
    expect(screen.getAllByText('加载中…')).toHaveLength(3);
    expect(screen.queryByText(/^暂无/)).toBeNull();
    await act(async () => answer({ ok: true, items: [], count: 0 }));
    expect(figures).toHaveTextContent('暂无执行记录');
    expect(screen.getByTestId('execution-bridge')).toHaveTextContent(
      '暂无任务（请先在「实现」页提交目标生成任务）。',
    );
    expect(screen.queryByText('加载中…')).toBeNull();
  });

  it('loads nothing outside the execute and acceptance stages and shows the empty line', async () => {
    await renderStage(3);
    expect(listTaskExecutions).not.toHaveBeenCalled();
    expect(screen.getByTestId('execution-bridge')).toHaveTextContent(
      '暂无任务（请先在「实现」页提交目标生成任务）。',
    );
  });

  it('submits a task once while its submission runs, then shows its reference', async () => {
    const { showToast } = await renderStage(4, { priority: '', goal: '', success: '一次通过' });
    let answer: (value: unknown) => void = () => undefined;
    vi.mocked(submitExecution).mockImplementation(
      () => new Promise((resolve) => (answer = resolve)) as never,
    );
    const button = within(taskBlock('T2')).getByRole('button');

    await act(async () => {
      button.click();
      button.click();
    });
    expect(button).toHaveTextContent('提交中…');
    expect(button).toBeDisabled();
    await act(async () => answer({ ok: true, artifact_ref: ref('p-2') }));

    expect(submitExecution).toHaveBeenCalledExactlyOnceWith({
      session_id: 'iv-1',
      task_key: 'T2',
      goal: '导出｜验收：一次通过',
    });
    expect(showToast).toHaveBeenCalledExactlyOnceWith('已提交真实引擎 · 项目 p-2（产物须人审确认）');
    expect(taskBlock('T2')).toHaveTextContent('待人工验收');
  });

  it.each([
    ['a refusal', () => Promise.resolve({ ok: false, reason: '缺少目标' }), '提交未成功：缺少目标'],
    ['a refusal without reason', () => Promise.resolve({ ok: false }), '提交未成功：未知原因'],
    [
      'an acceptance without a project',
      () => Promise.resolve({ ok: true }),
      '提交未成功：平台未返回项目编号',
    ],
    ['a failure', () => Promise.reject(new Error('HTTP 502')), '提交失败：HTTP 502'],
  ])('toasts %s and leaves the task submittable', async (_case, answer, message) => {
    const { showToast } = await renderStage();
    vi.mocked(submitExecution).mockImplementation(answer as never);
    await user.click(within(taskBlock('T2')).getByRole('button'));
    await waitFor(() => expect(showToast).toHaveBeenCalledExactlyOnceWith(message));
    expect(within(taskBlock('T2')).getByRole('button', { name: '提交真实实现' })).toBeEnabled();
  });

  it('moves to the acceptance on "核验完成" and reloads its figures', async () => {
    const { showToast } = await renderStage();
    await user.click(screen.getByRole('button', { name: /核验完成/ }));
    expect(probedWorkflow(screen.getByTestId('workflow')).stageIndex).toBe(5);
    expect(showToast).toHaveBeenCalledExactlyOnceWith('进入人工验收');
    expect(listTaskExecutions).toHaveBeenCalledTimes(2);
  });

  it('says it is loading after "核验完成" until the acceptance answers, not the figures of before', async () => {
    await renderStage();
    const figures = screen.getByTestId('execute-figures');
    expect(figures).toHaveTextContent('已完成 1/3');
    let answer: (figures: TaskExecutionSummary) => void = () => undefined;
    vi.mocked(getTaskExecutionSummary).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    await user.click(screen.getByRole('button', { name: /核验完成/ }));
    expect(figures).toHaveTextContent('平均完成度 — · 已完成 —/— · 可核验 —');
    expect(within(figures).getAllByText('加载中…')).toHaveLength(2);
    expect(within(figures).getByRole('progressbar')).not.toHaveAttribute('aria-valuenow');
    await act(async () => answer({ ...summary, by_status: { done: 3 } }));
    expect(figures).toHaveTextContent('已完成 3/3');
    expect(within(figures).queryByText('加载中…')).toBeNull();
  });

  it('drops a load answered after the stage changed', async () => {
    let lateList: (value: unknown) => void = () => undefined;
    vi.mocked(listTaskExecutions)
      .mockImplementationOnce(() => new Promise((resolve) => (lateList = resolve)) as never)
      .mockResolvedValue({ ok: true, items: [task('T1', '门户'), task('T2', '导出')], count: 2 });
    await renderStage();

    await user.click(screen.getByRole('button', { name: /核验完成/ }));
    await act(async () => lateList({ ok: true, items: [task('T9', '旧任务')], count: 1 }));
    expect(taskBlock('T9')).toBeNull();
    expect(taskBlock('T2')).toHaveTextContent('T2 · todo');
  });

  it('keeps the known references when a later load finds none', async () => {
    vi.mocked(submitExecution).mockResolvedValue({ ok: true, artifact_ref: ref('p-2') });
    await renderStage();
    await user.click(within(taskBlock('T2')).getByRole('button'));
    vi.mocked(getExecutionArtifact).mockRejectedValue(new Error('HTTP 404'));

    await user.click(screen.getByRole('button', { name: /核验完成/ }));
    await act(async () => undefined);
    expect(getExecutionArtifact).toHaveBeenCalledTimes(4);
    expect(taskBlock('T1')).toHaveTextContent('p-1');
    expect(taskBlock('T2')).toHaveTextContent('p-2');
  });

  it('shows nothing when "核验完成" is refused outside the execute stage', async () => {
    const { showToast } = await renderStage(5);
    await user.click(screen.getByRole('button', { name: /核验完成/ }));
    expect(probedWorkflow(screen.getByTestId('workflow')).stageIndex).toBe(5);
    expect(showToast).not.toHaveBeenCalled();
  });
});

describe('a new project', () => {
  const showToast = vi.fn();
  const renderWorkbench = () => {
    seedStore(workflowOf(4, 1));
    return renderHook(
      () => ({ app: useApp(), stage: useExecuteStage({ card: EMPTY_DECISION_CARD, showToast }) }),
      { wrapper: AppProvider },
    );
  };
  type Workbench = ReturnType<typeof renderWorkbench>['result'];
  // Each event drawn on its own, as the user goes through the stages.
  const run = async (result: Workbench, ...types: string[]) => {
    for (const type of types) await act(async () => void result.current.app.dispatch(type));
  };

  beforeEach(() => {
    showToast.mockReset();
    vi.mocked(listTaskExecutions)
      .mockReset()
      .mockResolvedValueOnce({ ok: true, items: [task('T1', '门户'), task('T2', '导出')], count: 2 });
    vi.mocked(getTaskExecutionSummary).mockReset().mockResolvedValueOnce(summary);
    vi.mocked(getLlmUsage).mockReset().mockResolvedValueOnce(usage);
    vi.mocked(getExecutionArtifact).mockReset().mockImplementation(onlyT1Artifact);
  });

  it('shows nothing of the old one at the same stage and cycle until its own answers come', async () => {
    const { result } = renderWorkbench();
    await waitFor(() => expect(result.current.stage.refs.get('T1')).toEqual(ref('p-1')));
    // From here on the loads answer only when told: the old acceptance's never.
    const lists: ((list: TaskExecutionList) => void)[] = [];
    vi.mocked(listTaskExecutions).mockImplementation(() => new Promise((resolve) => lists.push(resolve)));
    vi.mocked(getTaskExecutionSummary).mockResolvedValue(summary);
    vi.mocked(getLlmUsage).mockResolvedValue(usage);
    vi.mocked(getExecutionArtifact).mockRejectedValue(new Error('HTTP 404'));

    await run(result, 'VERIFY_DONE', 'ACCEPT', 'RESET', 'INTERVIEW_DONE', 'ACCEPT', 'ACCEPT', 'ACCEPT');
    expect(result.current.app).toMatchObject({ stageIndex: 4, cycle: 1 });
    expect(result.current.stage).toMatchObject({ loading: true, tasks: [], summary: null, usage: null });
    expect(result.current.stage.refs.size).toBe(0);

    await act(async () => lists.at(-1)?.({ ok: true, items: [task('T1', '新门户')], count: 1 }));
    expect(result.current.stage.loading).toBe(false);
    expect(result.current.stage.tasks.map((item) => item.title)).toEqual(['新门户']);
    expect(result.current.stage.refs.size).toBe(0);
  });

  it('drops what a submission of the old one answers after it', async () => {
    const { result } = renderWorkbench();
    await waitFor(() => expect(result.current.stage.loading).toBe(false));
    let answer: (value: unknown) => void = () => undefined;
    vi.mocked(submitExecution).mockImplementation(
      () => new Promise((resolve) => (answer = resolve)) as never,
    );
    await act(async () => void result.current.stage.submit(task('T2', '导出')));
    vi.mocked(listTaskExecutions).mockReturnValue(new Promise(() => undefined));

    await run(result, 'VERIFY_DONE', 'ACCEPT', 'RESET', 'INTERVIEW_DONE', 'ACCEPT', 'ACCEPT', 'ACCEPT');
    await act(async () => answer({ ok: true, artifact_ref: ref('p-2') }));
    expect(showToast).not.toHaveBeenCalled();
    expect(result.current.stage.refs.size).toBe(0);
    expect(result.current.stage.submittingKey).toBe('');
  });
});

describe('leaving the stage', () => {
  it('cancels the requests of its load, the references looked up for its tasks too', async () => {
    seedStore(workflowOf(4, 1));
    const signals: (AbortSignal | undefined)[] = [];
    const hang = (_: unknown, signal?: AbortSignal) => {
      signals.push(signal);
      return new Promise<never>(() => {});
    };
    vi.mocked(listTaskExecutions)
      .mockReset()
      .mockImplementation((_, signal) => {
        signals.push(signal);
        return Promise.resolve({ ok: true, items: [task('T1', '门户')], count: 1 });
      });
    vi.mocked(getTaskExecutionSummary).mockReset().mockResolvedValue(summary);
    vi.mocked(getLlmUsage).mockReset().mockResolvedValue(usage);
    vi.mocked(getExecutionArtifact).mockReset().mockImplementation(hang);
    const { unmount } = renderHook(() => useExecuteStage({ card: EMPTY_DECISION_CARD, showToast: vi.fn() }), {
      wrapper: AppProvider,
    });
    await waitFor(() => expect(getExecutionArtifact).toHaveBeenCalled());
    expect(vi.mocked(getTaskExecutionSummary).mock.calls[0][1]).toBe(signals[0]);
    expect(vi.mocked(getLlmUsage).mock.calls[0][1]).toBe(signals[0]);
    expect(signals.map((signal) => signal?.aborted)).toEqual([false, false]);
    unmount();
    expect(signals.map((signal) => signal?.aborted)).toEqual([true, true]);
  });
});
