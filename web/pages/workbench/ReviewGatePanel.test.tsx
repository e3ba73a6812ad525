import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { postArtifactDecision } from '../../api/interview';
import { archiveLoop } from '../../api/loops';
import { proposeMemory } from '../../api/memory';
import { AppProvider } from '../../state/AppStore';
import { workflowOf } from '../../state/workflowFixture';
import { EMPTY_DECISION_CARD, type DecisionCard } from './decisionCard';
import { ARCHIVE_REF_KEY } from './AcceptanceLoopArchive';
import { useReviewGate } from './ReviewGateActions';
import { probedWorkflow, seedStore, userLine, WorkflowProbe } from './ReviewGateFixture';
import { ReviewGatePanel } from './ReviewGatePanel';

vi.mock('../../api/interview', () => ({ postArtifactDecision: vi.fn(), createInterviewSession: vi.fn() }));
vi.mock('../../api/memory', () => ({ proposeMemory: vi.fn() }));
vi.mock('../../api/loops', () => ({ archiveLoop: vi.fn() }));

const user = userEvent.setup({ delay: null });

function Gate({
  card,
  showToast,
  onRejected,
}: {
  card: DecisionCard;
  showToast: () => void;
  onRejected: () => void;
}) {
  const gate = useReviewGate({ card, showToast, onRejected });
  return <ReviewGatePanel gate={gate} finalAcceptance={probeStage() === 5} />;
}

// The panel's label depends on the stage; the probe's JSON tells the test which one is current.
let probeStage = () => 0;

function renderGate(card: DecisionCard = EMPTY_DECISION_CARD) {
  const showToast = vi.fn();
  const onRejected = vi.fn();
  render(
    <AppProvider>
      <Gate card={card} showToast={showToast} onRejected={onRejected} />
      <WorkflowProbe />
    </AppProvider>,
  );
  const workflow = () => probedWorkflow(screen.getByTestId('workflow'));
  return { showToast, onRejected, workflow };
}

const approveButton = () => screen.getByRole('button', { name: /审核通过，继续|确认完工/ });
const rejectButton = () => screen.getByRole('button', { name: /退回修改/ });
const commentBox = () => screen.getByPlaceholderText('审核意见（退回时必填，将作为修改依据）');

beforeEach(() => {
  vi.mocked(postArtifactDecision).mockReset().mockResolvedValue({ ok: true });
  vi.mocked(proposeMemory).mockReset().mockResolvedValue({ ok: true, reason: '' });
  vi.mocked(archiveLoop).mockReset().mockResolvedValue(undefined);
  probeStage = () => 0;
});

describe('approving a gate', () => {
  it('reports the document decision, records the review, proposes a memory entry and moves on', async () => {
    seedStore(workflowOf(1, 1), [userLine('做一个客户门户')]);
    const { showToast, workflow } = renderGate();

    await user.click(approveButton());

    expect(postArtifactDecision).toHaveBeenCalledExactlyOnceWith(
      'iv-1',
      'requirements_report',
      'accept',
      '同意',
    );
    expect(workflow()).toMatchObject({
      stageIndex: 2,
      reviews: [{ stage: 'requirement', decision: 'accept', comment: '同意' }],
    });
    expect(proposeMemory).toHaveBeenCalledExactlyOnceWith({
      situation: '需求方案阶段：做一个客户门户',
      action: '按需求流程完成需求方案，审核意见：同意',
      outcome: '该阶段人工审核通过',
      outcome_ok: true,
      source_ref: 'interview:iv-1',
    });
    expect(showToast).toHaveBeenCalledExactlyOnceWith('审核通过，进入解决方案');
    expect(archiveLoop).not.toHaveBeenCalled();
  });

  it('passes one gate and reports once when clicked again while the decision is in flight', async () => {
    seedStore(workflowOf(1, 1), [userLine('做一个客户门户')]);
    let answer: (value: { ok: boolean }) => void = () => undefined;
    vi.mocked(postArtifactDecision).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const { workflow } = renderGate();

    await user.click(approveButton());
    await user.click(approveButton());
    await user.click(rejectButton());
    await act(async () => answer({ ok: true }));
    await user.click(approveButton());

    // The third click, after the first decision was shown, decides the solution gate.
    expect(vi.mocked(postArtifactDecision).mock.calls.map((call) => call[1])).toEqual([
      'requirements_report',
      'solution',
    ]);
    await act(async () => answer({ ok: true }));
    expect(workflow().stageIndex).toBe(3);
    expect(workflow().reviews.map((review) => review.stage)).toEqual(['requirement', 'solution']);
    expect(proposeMemory).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['twice before the page shows the first', false],
    ['again after the first decision ended, before the page shows it', true],
  ])('passes one gate when clicked %s', async (_case, settleBetween) => {
    seedStore(workflowOf(1, 1), [userLine('做一个客户门户')]);
    const { workflow } = renderGate();
    const button = approveButton();

    await act(async () => {
      button.click();
      if (settleBetween) await new Promise((resolve) => setTimeout(resolve, 0));
      button.click();
      await new Promise((resolve) => setTimeout(resolve, 0));
    });

    expect(postArtifactDecision).toHaveBeenCalledTimes(1);
    expect(workflow()).toMatchObject({ stageIndex: 2, reviews: [{ stage: 'requirement' }] });
    expect(proposeMemory).toHaveBeenCalledTimes(1);
  });

  it('stops with the failure when the report raises and keeps the comment', async () => {
    seedStore(workflowOf(2, 1));
    vi.mocked(postArtifactDecision).mockRejectedValue(new Error('HTTP 502'));
    const { showToast, workflow } = renderGate();

    await user.type(commentBox(), '方案可行');
    await user.click(approveButton());

    await waitFor(() => expect(showToast).toHaveBeenCalledExactlyOnceWith('审核上报失败：HTTP 502'));
    expect(workflow()).toMatchObject({ stageIndex: 2, reviews: [] });
    expect(commentBox()).toHaveValue('方案可行');
    expect(proposeMemory).not.toHaveBeenCalled();
  });

  it('goes on when the platform answers ok false, and proposes nothing without a user line', async () => {
    seedStore(workflowOf(3, 1));
    vi.mocked(postArtifactDecision).mockResolvedValue({ ok: false });
    const { workflow } = renderGate();

    await user.type(commentBox(), '  ');
    await user.click(approveButton());

    expect(postArtifactDecision).toHaveBeenCalledWith('iv-1', 'task_list', 'accept', '  ');
    await waitFor(() => expect(workflow()).toMatchObject({ stageIndex: 4, reviews: [{ comment: '  ' }] }));
    expect(proposeMemory).not.toHaveBeenCalled();
  });

  // The gate goes on, but a decision the platform did not record is never passed over in silence.
  it.each([
    ['approval', approveButton, { stageIndex: 2 }, '审核通过，进入解决方案（平台未记录本次审核决定）'],
    [
      'send-back',
      rejectButton,
      { stageIndex: 0, cycle: 2 },
      '已退回需求访谈，重新走流程（平台未记录本次审核决定）',
    ],
  ])('says so when the platform answers the %s report with ok false', async (_case, button, moved, toast) => {
    seedStore(workflowOf(1, 1), [userLine('做一个客户门户')]);
    vi.mocked(postArtifactDecision).mockResolvedValue({ ok: false });
    const { showToast, workflow } = renderGate();

    await user.type(commentBox(), '看过了');
    await user.click(button());

    await waitFor(() => expect(showToast).toHaveBeenCalledExactlyOnceWith(toast));
    expect(workflow()).toMatchObject(moved);
  });

  it('finishes the workflow at the acceptance gate and archives the loop once', async () => {
    const sessionId = 'iv-abcdefghijklmnopqrstuvwxyz0';
    seedStore(
      workflowOf(5, 1, [
        ['requirement', 'accept'],
        ['solution', 'accept'],
        ['tasks', 'accept'],
      ]),
      [userLine('做一个客户门户，支持报表导出')],
      sessionId,
    );
    probeStage = () => 5;
    const { showToast, workflow } = renderGate({ priority: 'high', goal: '客户自助查询', success: '' });

    await user.type(commentBox(), '交付物齐全');
    await user.click(screen.getByRole('button', { name: /确认完工/ }));

    await waitFor(() => expect(showToast).toHaveBeenCalledWith('🎉 项目全部完工，已交付验收'));
    expect(postArtifactDecision).not.toHaveBeenCalled();
    expect(workflow().stageIndex).toBe(6);
    expect(vi.mocked(proposeMemory).mock.calls[0][0]).toMatchObject({
      situation: '人工验收阶段：做一个客户门户，支持报表导出',
      source_ref: `interview:${sessionId.slice(0, 24)}`,
    });
    expect(archiveLoop).toHaveBeenCalledTimes(1);
    const ref = localStorage.getItem(ARCHIVE_REF_KEY) ?? '';
    expect(ref).toMatch(new RegExp(`^${sessionId}-[0-9a-z]+$`));
    expect(archiveLoop).toHaveBeenCalledWith({
      task_key: '做一个客户门户支持报表导出',
      goal: '客户自助查询',
      source_ref: ref,
      priority: 'high',
      cycle: 1,
      first_pass_rate: 1,
      loop_closure_rate: 1,
      reject_count: 0,
      accept_count: 4,
      standard_path_id: null,
      experience_count: 3,
    });
  });
});

describe('sending a stage back', () => {
  it('asks for a comment first and sends nothing without one', async () => {
    seedStore(workflowOf(1, 1));
    const { workflow } = renderGate();

    await user.type(commentBox(), '   ');
    await user.click(rejectButton());
    expect(screen.getByRole('alert')).toHaveTextContent('退回必须填写审核意见');
    expect(postArtifactDecision).not.toHaveBeenCalled();
    expect(workflow().stageIndex).toBe(1);

    await user.type(commentBox(), '补');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ['a document gate, reported', 2, [['iv-1', 'solution', 'reject', '缺少权限设计']]],
    ['the acceptance gate, not reported', 5, []],
  ])('returns %s to the interview of the next cycle', async (_case, stageIndex, reports) => {
    seedStore(workflowOf(stageIndex, 1), [userLine('做一个客户门户')]);
    probeStage = () => stageIndex;
    const { showToast, onRejected, workflow } = renderGate();

    await user.type(commentBox(), '缺少权限设计');
    await user.click(rejectButton());
    // The rejection lands once its report has settled.
    await waitFor(() => expect(onRejected).toHaveBeenCalled());

    expect(vi.mocked(postArtifactDecision).mock.calls).toEqual(reports);
    expect(workflow()).toMatchObject({
      stageIndex: 0,
      cycle: 2,
      reviews: [{ decision: 'reject', comment: '缺少权限设计' }],
    });
    expect(onRejected).toHaveBeenCalledTimes(1);
    expect(showToast).toHaveBeenCalledExactlyOnceWith('已退回需求访谈，重新走流程');
    expect(commentBox()).toHaveValue('');
    expect(proposeMemory).not.toHaveBeenCalled();
  });
});
