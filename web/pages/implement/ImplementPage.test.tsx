import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ExecutionStreamOptions } from '../../api/eventStream';
import { getProjectMembers } from '../../api/projectMembers';
import { listWorkspaceEntries, markWorkspaceImplemented } from '../../api/workspace';
import {
  getBrainAudit,
  getProjectFile,
  getProjectReport,
  getProjectUiQuality,
  listProjectFiles,
  previewBrainGoal,
  proposeBrainExperience,
  submitBrainGoal,
  type BrainAudit,
  type GoalPreview,
  type ProjectFileContent,
  type ProjectFiles,
} from '../../api/zaqProject';
import { ACTIVE_DEMAND_KEY } from '../handover/activeDemand';
import { ImplementPage } from './ImplementPage';
import { SUBMITTED_WITHOUT_PID } from './useImplementRun';
import { IMPLEMENT_BRIDGE_KEY } from '../handover/implementBridge';
import { read } from './zaqAnswers.testkit';

vi.mock('../../api/zaqProject', () => ({
  previewBrainGoal: vi.fn(),
  submitBrainGoal: vi.fn(),
  listProjectFiles: vi.fn(),
  getProjectReport: vi.fn(),
  getProjectUiQuality: vi.fn(),
  getProjectFile: vi.fn(),
  proposeBrainExperience: vi.fn(),
  getBrainAudit: vi.fn(),
}));
vi.mock('../../api/workspace', () => ({ listWorkspaceEntries: vi.fn(), markWorkspaceImplemented: vi.fn() }));
vi.mock('../../api/projectMembers', async (original) => ({
  ...(await original<object>()),
  getProjectMembers: vi.fn(),
}));
const stream = { options: undefined as ExecutionStreamOptions | undefined, pid: '', unsubscribe: vi.fn() };
vi.mock('../../api/eventStream', () => ({
  subscribeExecutionEvents: (pid: string, options: ExecutionStreamOptions) => {
    stream.pid = pid;
    stream.options = options;
    return stream.unsubscribe;
  },
}));

const PREVIEW = read.preview({
  engine: 'engine_b_codegen',
  classification: { low_confidence: true, matched: '网站', why: '描述里提到页面' },
  steps: ['拆解任务', '写文件', '跑测试'],
  acceptance: ['可导出', '有权限'],
  files: [{ path: 'src/App.tsx', action: 'create', reason: '入口' }],
  honesty: '这是预估',
});

const flush = () => act(async () => {});
const click = async (name: string | RegExp) => {
  fireEvent.click(screen.getByRole('button', { name }));
  await flush();
};
const goalField = () => screen.getByLabelText(/^需求描述/) as HTMLTextAreaElement;
const sessionField = () => screen.getByLabelText(/^访谈会话编号/) as HTMLInputElement;
const stepStatuses = () =>
  within(screen.getByTestId('execution-timeline'))
    .getAllByRole('listitem')
    .map((row) => row.dataset.status);
const stored = (key: string) => localStorage.getItem(key);

let onGoVisual: ReturnType<typeof vi.fn<() => void>>;
let onGoStage: ReturnType<typeof vi.fn<(stage: string) => void>>;

async function renderPage({ strict = false } = {}) {
  onGoVisual = vi.fn<() => void>();
  onGoStage = vi.fn<(stage: string) => void>();
  const page = <ImplementPage onGoVisual={onGoVisual} onGoStage={onGoStage} />;
  render(strict ? <StrictMode>{page}</StrictMode> : page);
  await flush();
}

async function submitGoal(goal = '订单导出', preview: GoalPreview = PREVIEW) {
  vi.mocked(previewBrainGoal).mockResolvedValue(preview);
  fireEvent.change(goalField(), { target: { value: goal } });
  await click('预览实现蓝图');
  await click('确认并提交实现');
}

beforeEach(() => {
  vi.mocked(listWorkspaceEntries).mockResolvedValue([]);
  vi.mocked(markWorkspaceImplemented).mockResolvedValue();
  vi.mocked(submitBrainGoal).mockResolvedValue(read.submission({ ok: true, pid: 'p1' }));
  vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: true, files: [] }));
  vi.mocked(getProjectReport).mockResolvedValue(read.report({ ok: false, pass: null, checks: [] }));
  vi.mocked(getProjectUiQuality).mockResolvedValue(read.quality({}));
  vi.mocked(getProjectMembers).mockResolvedValue({ ok: true, project_id: 'p1', count: 0, members: [] });
  vi.mocked(getBrainAudit).mockResolvedValue(read.audit({ ok: true, entries: [] }));
  stream.options = undefined;
});
afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe('start', () => {
  it('takes the bridge of a demand once and shows where it came from', async () => {
    localStorage.setItem(
      IMPLEMENT_BRIDGE_KEY,
      JSON.stringify({ sessionId: 'iv-1', goal: '门户（讨论已对齐，按此目标实现）', demandId: 'dm-1' }),
    );
    // Strict mode starts the page twice, as in development: the bridge must still fill the form.
    await renderPage({ strict: true });
    expect(goalField().value).toBe('门户（讨论已对齐，按此目标实现）');
    expect(sessionField().value).toBe('iv-1');
    expect(screen.getByTestId('implement-context')).toHaveTextContent(
      '已从需求「门户」带入会话与目标，确认下方蓝图即可开工（无需手动填写会话编号）。',
    );
    expect(stored(IMPLEMENT_BRIDGE_KEY)).toBeNull();
    expect(listWorkspaceEntries).not.toHaveBeenCalled();
  });

  it('fills from the newest workspace entry without a bridge, cutting its goal to 300', async () => {
    vi.mocked(listWorkspaceEntries).mockResolvedValue([{ session_id: 's9', goal: '长'.repeat(400) }]);
    await renderPage();
    expect(listWorkspaceEntries).toHaveBeenCalledWith(5, expect.any(AbortSignal));
    expect(sessionField().value).toBe('s9');
    expect(goalField().value).toBe('长'.repeat(300));
    expect(screen.queryByTestId('implement-context')).toBeNull();
  });

  it('fills the empty identity from the stored active demand, then the workspace replaces session and goal', async () => {
    localStorage.setItem(
      ACTIVE_DEMAND_KEY,
      JSON.stringify({ demandId: 'dm-7', sessionId: 's-old', title: '报销', pid: 'p0', goal: 'old' }),
    );
    vi.mocked(listWorkspaceEntries).mockResolvedValue([{ session_id: 's2', goal: 'g2' }]);
    await renderPage();
    expect([sessionField().value, goalField().value]).toEqual(['s2', 'g2']);
    expect(screen.getByTestId('implement-context')).toHaveTextContent('已从需求「报销」带入');
  });

  it('takes nothing from a stored active demand whose fields are no texts', async () => {
    localStorage.setItem(
      ACTIVE_DEMAND_KEY,
      JSON.stringify({ demandId: { id: 'dm-7' }, sessionId: ['s-old'], title: {}, pid: 'p0' }),
    );
    await renderPage();
    expect(sessionField().value).toBe('');
    expect(screen.queryByTestId('implement-context')).toBeNull();
  });

  it('shows the interview banner for a bridge from the workbench', async () => {
    localStorage.setItem(IMPLEMENT_BRIDGE_KEY, JSON.stringify({ sessionId: 'iv-3', goal: '' }));
    await renderPage();
    expect(screen.getByTestId('implement-context')).toHaveTextContent('已从需求访谈带入会话与目标');
  });

  it.each([
    ['board', 'visual'],
    ['clarify', 'stage'],
  ])('the stage navigator %s goes to the %s callback', async (stage, target) => {
    await renderPage();
    fireEvent.click(screen.getByRole('button', { name: stage === 'board' ? '实时看板' : '需求澄清' }));
    if (target === 'visual') expect(onGoVisual).toHaveBeenCalledOnce();
    else expect(onGoStage).toHaveBeenCalledWith('clarify');
  });

  it.each([
    ['', 1],
    ['0', 1],
    ['5', 5],
    ['12', 8],
  ])('task limit typed %j is stored as %d', async (typed, held) => {
    await renderPage();
    const field = screen.getByLabelText('任务数上限') as HTMLInputElement;
    fireEvent.change(field, { target: { value: typed } });
    expect(field.value).toBe(String(held));
  });
});

describe('blueprint', () => {
  it('refuses a blank goal without a request', async () => {
    await renderPage();
    fireEvent.change(goalField(), { target: { value: '   ' } });
    await click('预览实现蓝图');
    expect(screen.getByRole('alert')).toHaveTextContent('请先描述要实现的需求');
    expect(previewBrainGoal).not.toHaveBeenCalled();
  });

  it.each([
    [{ ok: false, reason: '注入检测未通过' }, '注入检测未通过'],
    [{ ok: false }, '预览失败'],
  ])('shows a failed preview %j as %j and returns to the form', async (answer, text) => {
    vi.mocked(previewBrainGoal).mockResolvedValue(read.preview(answer));
    await renderPage();
    fireEvent.change(goalField(), { target: { value: 'x' } });
    await click('预览实现蓝图');
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(screen.queryByTestId('blueprint-card')).toBeNull();
  });

  it('shows the blueprint for confirmation and sends the trimmed form', async () => {
    await renderPage();
    fireEvent.change(sessionField(), { target: { value: ' s1 ' } });
    vi.mocked(previewBrainGoal).mockResolvedValue(PREVIEW);
    fireEvent.change(goalField(), { target: { value: ' 导出 ' } });
    await click('预览实现蓝图');
    expect(previewBrainGoal).toHaveBeenCalledWith('s1', '导出', 4, '');
    const card = screen.getByTestId('blueprint-card');
    expect(card).toHaveTextContent('实现蓝图 · 请人工确认');
    expect(card).toHaveTextContent('建议引擎：engine_b_codegen · 低置信，请确认品类是否合适 · 命中「网站」');
    expect(card).toHaveTextContent('dry_run');
    expect(card).toHaveTextContent('描述里提到页面');
    expect(card).toHaveTextContent('src/App.tsx · 新建 — 入口');
    expect(screen.getByText('这是预估')).toBeInTheDocument();
    expect(screen.queryByTestId('execution-timeline')).toBeNull();
    await click('取消');
    expect(screen.queryByTestId('blueprint-card')).toBeNull();
  });

  it('refuses to submit what the engine cannot take', async () => {
    await renderPage();
    await submitGoal('审批', { ...PREVIEW, submittable: false });
    expect(screen.getByText(/该品类引擎尚未接入提交链，当前仅「代码生成」可真正执行/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '确认并提交实现' })).toHaveStyle({ opacity: '0.5' });
    expect(screen.getByRole('alert')).toHaveTextContent('该品类引擎尚未接入提交链，暂不可提交');
    expect(submitBrainGoal).not.toHaveBeenCalled();
  });

  it('submits the engine the blueprint suggests over the form hint', async () => {
    await renderPage();
    fireEvent.change(screen.getByLabelText(/需求品类/), { target: { value: 'engine_b_codegen' } });
    await submitGoal('审批', { ...PREVIEW, engine: 'engine_a_lowcode' });
    expect(submitBrainGoal).toHaveBeenCalledWith('', '审批', 4, 'engine_a_lowcode');
  });

  it.each([
    [{ ok: false, reason: '会话不存在' }, '会话不存在'],
    [{ ok: false }, '提交失败'],
  ])('a submission %j fails with %j and stays on the blueprint', async (answer, text) => {
    vi.mocked(submitBrainGoal).mockResolvedValue(read.submission(answer));
    await renderPage();
    await submitGoal();
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(screen.getByRole('button', { name: '确认并提交实现' })).toBeInTheDocument();
    expect(stream.options).toBeUndefined();
  });

  // Accepted is accepted: a resubmission would create a second project.
  it.each([[{ ok: true }], [{ ok: true, pid: '' }]])(
    'a submission %j accepted without a project number says so and closes the blueprint',
    async (answer) => {
      vi.mocked(submitBrainGoal).mockResolvedValue(read.submission(answer));
      await renderPage();
      await submitGoal();
      expect(screen.getByRole('status')).toHaveTextContent(SUBMITTED_WITHOUT_PID);
      expect(screen.queryByRole('alert')).toBeNull();
      expect(screen.queryByRole('button', { name: '确认并提交实现' })).toBeNull();
      expect(stream.options).toBeUndefined();
    },
  );
});

describe('submission', () => {
  it('without a session saves the active demand only', async () => {
    await renderPage();
    await submitGoal(' 订单导出 ');
    expect(JSON.parse(stored(ACTIVE_DEMAND_KEY)!)).toMatchObject({
      demandId: '',
      sessionId: '',
      pid: 'p1',
      goal: '订单导出',
      title: '订单导出',
    });
    expect(Object.keys(localStorage).filter((key) => key.startsWith('kvq_implemented_'))).toEqual([]);
    expect(markWorkspaceImplemented).not.toHaveBeenCalled();
  });

  it('with a session stores the submitted record and marks the workspace', async () => {
    vi.mocked(markWorkspaceImplemented).mockRejectedValue(new Error('down'));
    await renderPage();
    fireEvent.change(sessionField(), { target: { value: ' s1 ' } });
    await submitGoal();
    expect(stored('kvq_implemented_s1')).toBe('p1');
    expect(markWorkspaceImplemented).toHaveBeenCalledWith('s1', 'p1');
    const card = screen.getByTestId('blueprint-card');
    expect(card).toHaveTextContent('已接单 · 云端主脑执行中');
    expect(card).toHaveTextContent('执行项目 p1 · 引擎 engine_b_codegen');
    expect(stepStatuses()).toEqual(['running', 'pending', 'pending']);
    expect(screen.getByTestId('board-transition')).toHaveTextContent(
      '已带上需求上下文：订单导出 · 项目 p1。看板将显示「这是哪个需求」。',
    );
    expect(screen.getByTestId('artifact-card')).toHaveTextContent('产物详情p1');
  });

  it('counts down to the board and jumps at 3000 ms', async () => {
    await renderPage();
    vi.useFakeTimers();
    await submitGoal();
    const seen = [];
    for (let second = 0; second <= 3; second += 1) {
      seen.push(screen.getByTestId('auto-jump-countdown').textContent?.slice(0, 1));
      if (second < 3) await act(async () => vi.advanceTimersByTime(1000));
    }
    expect(seen).toEqual(['3', '2', '1', '0']);
    expect(onGoVisual).toHaveBeenCalledOnce();
  });

  it('stays on the page when asked, and the board button saves the demand and opens the board', async () => {
    await renderPage();
    vi.useFakeTimers();
    await submitGoal();
    await click('留在此页（取消自动跳）');
    await act(async () => vi.advanceTimersByTime(5000));
    expect(onGoVisual).not.toHaveBeenCalled();
    expect(screen.queryByTestId('auto-jump-countdown')).toBeNull();
    localStorage.removeItem(ACTIVE_DEMAND_KEY);
    await click(/打开实时看板/);
    expect(onGoVisual).toHaveBeenCalledOnce();
    expect(JSON.parse(stored(ACTIVE_DEMAND_KEY)!)).toMatchObject({ pid: 'p1' });
  });
});

describe('following the execution', () => {
  const emit = (action: string, seq = 1) => act(async () => stream.options!.onEvent({ seq, action }));

  it('advances the timeline, refreshes on artifacts and settles into review', async () => {
    await renderPage();
    await submitGoal();
    expect(stream.pid).toBe('p1');
    const seen = [];
    for (const action of ['submit', 'task.assigned', 'file.written']) {
      await emit(action);
      seen.push(stepStatuses());
    }
    expect(seen).toEqual([
      ['done', 'running', 'pending'],
      ['done', 'done', 'running'],
      ['done', 'done', 'done'],
    ]);
    expect(listProjectFiles).toHaveBeenCalledTimes(1);
    await emit('report.ready');
    expect(listProjectFiles).toHaveBeenCalledTimes(2);
    await emit('settle.done');
    expect(listProjectFiles).toHaveBeenCalledTimes(3);
    expect(stream.unsubscribe).toHaveBeenCalled();
    expect(screen.queryByTestId('board-transition')).toBeNull();
    await emit('file.x');
    await act(async () => stream.options!.poll!());
    expect(listProjectFiles).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['live', '实时（收到真实事件）', 'badge-success'],
    ['polling', '轮询中（SSE 不可用，按真实产物刷新）', 'badge-info'],
    ['offline', '离线（不冒充 live）', 'badge-info'],
    ['connecting', '连接中…', 'badge-info'],
  ] as const)('shows the %s connection', async (status, text, className) => {
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.onStatus(status));
    expect(screen.getByLabelText('连接状态')).toHaveTextContent(text);
    expect(screen.getByLabelText('连接状态')).toHaveClass(className);
  });

  it('shows the recovery note', async () => {
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.onRecovery!({ ok: false, error: 'x' }));
    expect(screen.getByLabelText('权威快照')).toHaveTextContent('断线补拉失败：x（仍按真实产物轮询）');
  });

  it('shows files, report and UI checks from a poll and advances on them', async () => {
    vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: true, files: ['a.ts', 'b.ts'] }));
    vi.mocked(getProjectReport).mockResolvedValue(
      read.report({
        ok: true,
        pass: false,
        checks: [
          { criterion: '可导出', ok: true },
          { criterion: '有权限', ok: false },
        ],
        honesty: '机器判据',
      }),
    );
    vi.mocked(getProjectUiQuality).mockResolvedValue(
      read.quality({
        ok: true,
        applicable: true,
        pass: false,
        checks: [
          { criterion: '对比度', ok: false, evidence: '3:1' },
          { criterion: '按钮', ok: null, evidence: '' },
        ],
      }),
    );
    vi.mocked(getProjectFile).mockResolvedValueOnce(read.content({ ok: true, content: 'export {}' }));
    vi.mocked(getProjectFile).mockResolvedValueOnce(read.content({ ok: false }));
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    expect(stepStatuses()).toEqual(['done', 'done', 'running']);
    expect(screen.getByTestId('blueprint-card')).toHaveTextContent('已出现的产物：a.ts、b.ts');
    expect(screen.getByTestId('blueprint-card')).toHaveTextContent(
      '验收报告已生成，待人工判定（系统不自动验收）。',
    );
    const report = screen.getByTestId('project-report');
    expect(report).toHaveTextContent('机器判据：未通过✓ 可导出✗ 有权限机器判据');
    expect(screen.getByTestId('ui-quality')).toHaveTextContent('0 项待改✗ 对比度 — 3:1? 按钮');
    expect(screen.queryByRole('button', { name: /沉淀为经验候选/ })).toBeNull();
    await click('a.ts');
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：a.tsexport {}');
    await click('b.ts');
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：b.ts读取失败');
    expect(getProjectFile).toHaveBeenLastCalledWith('p1', 'b.ts', expect.any(AbortSignal));
  });

  it('shows the content of the file clicked last, whichever answer comes last', async () => {
    vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: true, files: ['a.ts', 'b.ts'] }));
    let answerA: (value: ProjectFileContent) => void = () => {};
    vi.mocked(getProjectFile)
      .mockReturnValueOnce(new Promise((resolve) => (answerA = resolve)))
      .mockResolvedValueOnce(read.content({ ok: true, content: 'B 的内容' }));
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    await click('a.ts');
    await click('b.ts');
    await act(async () => answerA(read.content({ content: 'A 的内容' })));
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：b.tsB 的内容');
  });

  it('shows the file clicked next as being read, never with the text of the one before', async () => {
    vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: true, files: ['a.ts', 'b.ts'] }));
    let answerB: (value: ProjectFileContent) => void = () => {};
    vi.mocked(getProjectFile)
      .mockResolvedValueOnce(read.content({ ok: true, content: 'A 的内容' }))
      .mockReturnValueOnce(new Promise((resolve) => (answerB = resolve)));
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    await click('a.ts');
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：a.tsA 的内容');
    await click('b.ts');
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：b.ts正在读取文件…');
    await act(async () => answerB(read.content({ ok: true, content: 'B 的内容' })));
    expect(screen.getByTestId('file-preview')).toHaveTextContent('文件预览：b.tsB 的内容');
  });

  it('shows an empty file list and a failed report as pending', async () => {
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    expect(
      screen.getByText('已接单，正在等待 ZAQ 首个真实产物（连接状态见上方时间线）。'),
    ).toBeInTheDocument();
    expect(screen.getByTestId('project-report')).toHaveTextContent('机器判据：待生成');
    expect(within(screen.getByTestId('project-report')).getByRole('alert')).toHaveTextContent(
      '加载失败，请稍后重试',
    );
    expect(within(screen.getByTestId('project-files')).queryByRole('alert')).toBeNull();
    expect(screen.getByTestId('blueprint-card')).toHaveTextContent('验收报告已生成');
  });

  it('says a failed file list and UI check load failed beside their empty forms', async () => {
    vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: false, reason: '产物清单暂不可用' }));
    vi.mocked(getProjectUiQuality).mockResolvedValue(read.quality({ ok: false }));
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    const files = screen.getByTestId('project-files');
    expect(files).toHaveTextContent('已接单，正在等待 ZAQ 首个真实产物');
    expect(within(files).getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
    expect(within(screen.getByTestId('ui-quality')).getByRole('alert')).toHaveTextContent('加载失败');
  });

  it('lets a human accept once a report came', async () => {
    await renderPage();
    await submitGoal();
    expect(screen.queryByRole('button', { name: '人审验收（系统不自动验收）' })).toBeNull();
    await act(async () => stream.options!.poll!());
    await click('人审验收（系统不自动验收）');
    expect(screen.getByText('人审已通过，产物可沉淀为经验候选（P5）。')).toBeInTheDocument();
    expect(
      within(screen.getByTestId('acceptance-checklist'))
        .getAllByRole('listitem')
        .map((item) => item.dataset.status),
    ).toEqual(['accepted', 'accepted']);
  });

  it('offers no human acceptance for a blueprint without acceptance items', async () => {
    await renderPage();
    await submitGoal('g', { ...PREVIEW, acceptance: [] });
    await act(async () => stream.options!.poll!());
    expect(screen.queryByRole('button', { name: '人审验收（系统不自动验收）' })).toBeNull();
  });

  it('records a passing report for the session and proposes it as an experience', async () => {
    vi.mocked(listProjectFiles).mockResolvedValue(read.files({ ok: true, files: ['a.ts', ''] }));
    vi.mocked(getProjectReport).mockResolvedValue(
      read.report({
        ok: true,
        pass: true,
        checks: [{ criterion: '可导出', ok: true }],
      }),
    );
    vi.mocked(proposeBrainExperience)
      .mockResolvedValueOnce(read.proposal({ ok: false }))
      .mockResolvedValueOnce(read.proposal({ ok: true }));
    await renderPage();
    fireEvent.change(sessionField(), { target: { value: 's1' } });
    await submitGoal('订单导出');
    await act(async () => stream.options!.poll!());
    expect(JSON.parse(stored('kvq_implemented_s1')!)).toMatchObject({
      pid: 'p1',
      status: 'implemented',
      artifacts: [{ path: 'a.ts' }],
    });
    await click(/沉淀为经验候选/);
    expect(proposeBrainExperience).toHaveBeenCalledWith(
      'p1',
      '需求「订单导出」由 ZAQ 实现，验收判据：可导出',
      '经受控代理提交主脑 ZAQ 组队实现；产物经人审核验后复用此做法',
    );
    expect(screen.getByRole('alert')).toHaveTextContent('候选生成失败');
    await click(/沉淀为经验候选/);
    expect(screen.getByText(/候选已生成。请在「记忆中心」人审通过后/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /沉淀为经验候选/ })).toBeNull();
  });

  it('shows the member failure with a retry that reloads', async () => {
    vi.mocked(getProjectMembers)
      .mockResolvedValueOnce({ ok: false, error: 'HTTP 500' })
      .mockResolvedValueOnce({ ok: true, project_id: 'p1', count: 0, members: [] });
    await renderPage();
    await submitGoal();
    await act(async () => stream.options!.poll!());
    expect(within(screen.getByTestId('zaq-members')).getByRole('alert')).toHaveTextContent(
      '员工列表加载失败：HTTP 500',
    );
    await click('重试');
    expect(screen.getByTestId('zaq-members')).toHaveTextContent('暂无员工数据');
  });

  it('drops the project when a new preview starts, ignoring its late answers', async () => {
    let answerFiles: (value: ProjectFiles) => void = () => {};
    vi.mocked(listProjectFiles).mockReturnValueOnce(new Promise((resolve) => (answerFiles = resolve)));
    await renderPage();
    await submitGoal();
    await act(async () => {
      void stream.options!.poll!();
    });
    await click('预览实现蓝图');
    expect(stream.unsubscribe).toHaveBeenCalled();
    expect(screen.queryByTestId('artifact-card')).toBeNull();
    vi.mocked(submitBrainGoal).mockResolvedValue(read.submission({ ok: true, pid: 'p2' }));
    await click('确认并提交实现');
    await act(async () => answerFiles(read.files({ files: ['old.ts'] })));
    expect(screen.getByTestId('artifact-card')).toHaveTextContent('产物详情p2');
    expect(screen.queryByText(/old\.ts/)).toBeNull();
  });
});

describe('audit', () => {
  it('reloads at every opening and shows the entries or the empty text', async () => {
    vi.mocked(getBrainAudit)
      .mockResolvedValueOnce(read.audit({ ok: true, entries: [] }))
      .mockResolvedValueOnce(
        read.audit({
          ok: true,
          entries: [{ created_at: 'not a date', action: 'goal.submit', resource: 'p1', detail: '提交' }],
        }),
      );
    await renderPage();
    await click('查看审计日志');
    expect(getBrainAudit).toHaveBeenCalledWith(50, expect.any(AbortSignal));
    expect(screen.getByText('暂无本企业的调用审计记录。')).toBeInTheDocument();
    await click('收起审计日志');
    await click('查看审计日志');
    expect(getBrainAudit).toHaveBeenCalledTimes(2);
    const rows = within(screen.getByRole('table')).getAllByRole('row');
    expect(rows.map((row) => row.textContent)).toEqual(['时间动作资源详情', 'not a dategoal.submitp1提交']);
    expect(screen.getByText('审计落库于 VRA 后端 vra_zaq_audit 表，仅可见本企业记录。')).toBeInTheDocument();
  });

  it('says a failed load failed beside the empty text', async () => {
    vi.mocked(getBrainAudit).mockResolvedValue(read.audit({ ok: false, reason: '审计暂不可用' }));
    await renderPage();
    await click('查看审计日志');
    const panel = screen.getByTestId('audit-panel');
    expect(panel).toHaveTextContent('暂无本企业的调用审计记录。');
    expect(within(panel).getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
  });

  it('shows the entries of the latest opening when an earlier one answers last', async () => {
    let answerFirst: (value: BrainAudit) => void = () => {};
    vi.mocked(getBrainAudit)
      .mockReturnValueOnce(new Promise((resolve) => (answerFirst = resolve)))
      .mockResolvedValueOnce(read.audit({ ok: true, entries: [] }));
    await renderPage();
    await click('查看审计日志');
    await click('收起审计日志');
    await click('查看审计日志');
    await act(async () =>
      answerFirst(read.audit({ entries: [{ created_at: '', action: 'old', resource: 'p0', detail: '' }] })),
    );
    expect(screen.getByText('暂无本企业的调用审计记录。')).toBeInTheDocument();
  });
});
