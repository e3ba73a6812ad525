import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { archiveLoop } from '../../api/loops';
import { freezeStandardPath } from '../../api/standardPaths';
import { AppProvider } from '../../state/AppStore';
import { workflowOf, type ReviewRow } from '../../state/workflowFixture';
import { AcceptanceDoneView } from './AcceptanceDoneView';
import { ARCHIVE_REF_KEY } from './AcceptanceLoopArchive';
import { EMPTY_DECISION_CARD, type DecisionCard } from './decisionCard';
import { probedWorkflow, seedStore, userLine, WorkflowProbe } from './ReviewGateFixture';
import { ADOPTED_PATH_KEY } from './StandardPathAdoption';

vi.mock('../../api/loops', () => ({ archiveLoop: vi.fn() }));
vi.mock('../../api/standardPaths', () => ({ freezeStandardPath: vi.fn() }));

const user = userEvent.setup({ delay: null });

const PASSED: ReviewRow[] = [
  ['requirement', 'accept', 1, '同意'],
  ['solution', 'accept', 1, '首页加载小于两秒已验证'],
  ['tasks', 'accept'],
  ['accept', 'accept'],
];

function renderDone(card: DecisionCard = EMPTY_DECISION_CARD) {
  const props = { showToast: vi.fn(), onGoVisual: vi.fn(), onSelectStage: vi.fn(), onNewProject: vi.fn() };
  render(
    <AppProvider>
      <AcceptanceDoneView card={card} {...props} />
      <WorkflowProbe />
    </AppProvider>,
  );
  return props;
}

const freezeButton = () => within(screen.getByTestId('standard-path-card')).queryByRole('button');

beforeEach(() => {
  vi.mocked(archiveLoop).mockReset().mockResolvedValue(undefined);
  vi.mocked(freezeStandardPath).mockReset();
});

describe('the done view', () => {
  it('shows the loop figures, the metrics and the criteria with their evidence', () => {
    seedStore(
      workflowOf(6, 2, [
        ['requirement', 'reject', 1, '补充'],
        ...PASSED.map(([s, d, , c]) => [s, d, 2, c] as ReviewRow),
      ]),
    );
    renderDone({ ...EMPTY_DECISION_CARD, success: '首页加载小于两秒；报表一键导出' });

    const figures = (testId: string) =>
      [...screen.getByTestId(testId).querySelectorAll('.wb-figure')].map((f) => f.textContent);
    expect([...document.querySelectorAll('.wb-done .wb-figure')].map((f) => f.textContent)).toEqual([
      '2轮迭代',
      '4次审核通过',
      '1次驳回回炉',
    ]);
    expect(figures('org-metrics')).toEqual([
      '80%审核一次通过率',
      '100%Loop 闭环率',
      '5累计审核决策',
      '—迭代趋势',
    ]);
    expect(screen.getByTestId('org-metrics')).toHaveTextContent('已完工 · 历经 2 轮迭代，一次通过率 80%');

    const check = screen.getByTestId('acceptance-verification');
    expect(check).toHaveTextContent('1/2 条验收标准有证据，还有 1 条待核验');
    expect([...check.querySelectorAll('li')].map((li) => [li.className, li.textContent])).toEqual([
      ['ok', '✓首页加载小于两秒'],
      ['pending', '○报表一键导出'],
    ]);
  });

  it('says so when no criteria were agreed, without a list', () => {
    seedStore(workflowOf(6, 1, PASSED));
    renderDone();
    const check = screen.getByTestId('acceptance-verification');
    expect(check).toHaveTextContent('尚未定义验收标准，无法判定是否达标');
    expect(check.querySelector('ul')).toBeNull();
  });

  it('starts a new project: a fresh workflow, the loop forgotten, the page told', async () => {
    seedStore(workflowOf(6, 1, PASSED));
    localStorage.setItem(ARCHIVE_REF_KEY, 'iv-1-abc');
    localStorage.setItem(ADOPTED_PATH_KEY, '7');
    const props = renderDone();

    await user.click(screen.getByRole('button', { name: /开启新项目/ }));

    expect(probedWorkflow(screen.getByTestId('workflow'))).toEqual({ stageIndex: 0, cycle: 1, reviews: [] });
    expect(localStorage.getItem(ARCHIVE_REF_KEY)).toBeNull();
    expect(localStorage.getItem(ADOPTED_PATH_KEY)).toBeNull();
    expect(localStorage.getItem('kvq_session_id')).toBe('iv-1');
    expect(props.onNewProject).toHaveBeenCalledTimes(1);
    expect(props.showToast).toHaveBeenCalledExactlyOnceWith('已开启新项目');
  });

  it('opens the visualization and the other demand stages', async () => {
    seedStore(workflowOf(6, 1, PASSED));
    const props = renderDone();
    await user.click(screen.getByRole('button', { name: /查看执行可视化/ }));
    await user.click(screen.getByRole('button', { name: '实时看板' }));
    expect(props.onGoVisual).toHaveBeenCalledTimes(1);
    expect(props.onSelectStage).toHaveBeenCalledExactlyOnceWith('board');
  });
});

describe('freezing the loop as a standard path', () => {
  const card: DecisionCard = { priority: '', goal: '', success: '导出成功' };

  it.each([
    ['a quality refusal', { ok: false, reason: 'quality_gate' }, '固化未成功：质量未达标'],
    ['an injection refusal', { ok: false, reason: 'injection' }, '固化未成功：内容未通过安全检测'],
    ['another refusal', { ok: false, reason: '重复路径' }, '固化未成功：重复路径'],
    ['a refusal without reason', { ok: false }, '固化未成功：未知原因'],
  ])('shows %s and stays ready for another try', async (_case, answer, message) => {
    seedStore(workflowOf(6, 1, PASSED), [userLine('做一个客户门户')]);
    vi.mocked(freezeStandardPath).mockResolvedValue(answer as never);
    renderDone(card);

    await user.click(freezeButton()!);

    await waitFor(() => expect(screen.getByTestId('standard-path-card')).toHaveTextContent(message));
    expect(freezeButton()).toBeEnabled();
    expect(archiveLoop).not.toHaveBeenCalled();
  });

  it('shows a failure that raised', async () => {
    seedStore(workflowOf(6, 1, PASSED));
    vi.mocked(freezeStandardPath).mockRejectedValue(new Error('HTTP 500'));
    renderDone(card);
    await user.click(freezeButton()!);
    await waitFor(() =>
      expect(screen.getByTestId('standard-path-card')).toHaveTextContent('固化失败：HTTP 500'),
    );
  });

  it('sends the freeze body once and archives again with the new path', async () => {
    seedStore(workflowOf(6, 1, PASSED), [userLine('做一个客户门户，支持报表导出')]);
    let answer: (value: unknown) => void = () => undefined;
    vi.mocked(freezeStandardPath).mockImplementation(
      () => new Promise((resolve) => (answer = resolve)) as never,
    );
    renderDone(card);

    await act(async () => {
      freezeButton()!.click();
      freezeButton()!.click();
    });
    expect(freezeButton()).toHaveTextContent('固化中…');
    expect(freezeButton()).toBeDisabled();
    await act(async () => answer({ ok: true, reason: '', path: { id: 'sp-9' } }));

    expect(freezeStandardPath).toHaveBeenCalledExactlyOnceWith({
      task_key: '做一个客户门户支持报表导出',
      goal: '做一个客户门户，支持报表导出',
      success_criteria: '导出成功',
      priority: 'medium',
      stages: ['requirement', 'solution', 'tasks', 'accept'],
      key_actions: ['同意', '首页加载小于两秒已验证'],
      cycle: 1,
      first_pass_rate: 1,
      source_ref: 'iv-1',
      quality_score: 1,
    });
    const card_ = screen.getByTestId('standard-path-card');
    expect(card_).toHaveClass('is-frozen');
    expect(card_).toHaveTextContent('已固化为标准路径，下次同类任务将自动推荐');
    expect(freezeButton()).toBeNull();
    expect(archiveLoop).toHaveBeenCalledExactlyOnceWith(
      expect.objectContaining({ standard_path_id: 'sp-9', experience_count: 4, first_pass_rate: 1 }),
    );
  });

  it('archives nothing more when the freeze answers without a path', async () => {
    seedStore(workflowOf(6, 1, PASSED));
    vi.mocked(freezeStandardPath).mockResolvedValue({ ok: true, reason: '' });
    renderDone(card);
    await user.click(freezeButton()!);
    await waitFor(() =>
      expect(screen.getByTestId('standard-path-card')).toHaveTextContent(
        '已固化为标准路径，下次同类任务将自动推荐',
      ),
    );
    expect(archiveLoop).not.toHaveBeenCalled();
  });

  it('is not offered for a loop of four cycles', () => {
    seedStore(workflowOf(6, 4, PASSED));
    renderDone(card);
    expect(screen.getByTestId('standard-path-card')).toHaveTextContent(
      '历经 4 轮，超过 3 轮上限——仅高质量路径可固化。',
    );
    expect(freezeButton()).toBeDisabled();
  });
});
