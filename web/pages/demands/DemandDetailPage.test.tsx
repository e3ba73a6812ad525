import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StrictMode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getCurrentUser } from '../../api/auth';
import { normalizeDemand, type AvailableMember, type DemandParticipant } from '../../api/demandRecords';
import * as demands from '../../api/demands';
import { createInterviewSession } from '../../api/interview';
import { DemandDetailPage } from './DemandDetailPage';
import { ACTIVE_DEMAND_KEY } from '../handover/activeDemand';
import { recordImplementHandOver } from '../handover/handOver';
import { takeImplementBridge } from '../handover/implementBridge';
import { getInterviewTurns } from '../../api/interviewTurns';
import { cutText } from '../../lib/cutText';

// No pause between keystrokes: the tests wait for answers, not for typing.
const user = userEvent.setup({ delay: null });

vi.mock('../../api/auth', () => ({ getCurrentUser: vi.fn() }));
vi.mock('../../api/interview', () => ({ createInterviewSession: vi.fn(), postInterviewTurn: vi.fn() }));
vi.mock('../../api/demands', () => ({
  getInitialUserId: () => '',
  getDemand: vi.fn(),
  listDemandParticipants: vi.fn(),
  listAvailableMembers: vi.fn(),
  renameDemand: vi.fn(),
  addDemandParticipant: vi.fn(),
  linkDemandSession: vi.fn(),
  listDemandMessages: vi.fn(),
  postDemandMessage: vi.fn(),
}));
vi.mock('../../api/interviewTurns', async (original) => ({
  ...(await original<typeof import('../../api/interviewTurns')>()),
  getInterviewTurns: vi.fn(),
}));

const joined = (user_id: string, role: string): DemandParticipant => ({
  user_id,
  role,
  joined_at: '2026/3/7 09:00:00',
});
const colleague = (user_id: string, department = '研发部'): AvailableMember => ({
  user_id,
  display_name: `名${user_id}`,
  department,
  role: 'member',
  active: 1,
});

/** The platform as the page sees it; participants and session may change as the test goes on. */
function platform({
  userId = 'u1',
  sessionId = null as string | null,
  members = [] as AvailableMember[],
  title = '门户改版',
} = {}) {
  const state = {
    participants: [joined('u1', 'owner'), joined('u2', 'editor'), joined('u3', 'viewer')],
    sessionId,
  };
  vi.mocked(getCurrentUser).mockResolvedValue({ user_id: userId, role: 'member' });
  vi.mocked(demands.getDemand).mockImplementation(async () => ({
    ok: true,
    demand: normalizeDemand({
      id: 'd1',
      title,
      owner_user_id: 'u1',
      session_id: state.sessionId,
      participant_count: state.participants.length,
    }),
  }));
  vi.mocked(demands.listDemandParticipants).mockImplementation(async () => ({
    ok: true,
    items: [...state.participants],
  }));
  vi.mocked(demands.listAvailableMembers).mockResolvedValue({ ok: true, items: members });
  vi.mocked(demands.listDemandMessages).mockResolvedValue({ ok: true, items: [] });
  vi.mocked(getInterviewTurns).mockResolvedValue([]);
  return state;
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

async function open(props: Partial<Parameters<typeof DemandDetailPage>[0]> = {}) {
  const onGoImplement = vi.fn();
  render(<DemandDetailPage id="d1" onBack={() => {}} onGoImplement={onGoImplement} {...props} />);
  await settle();
  return { onGoImplement };
}

beforeEach(() => vi.resetAllMocks());

describe('rights on a demand without a session', () => {
  it.each([
    [
      'owner',
      'u1',
      { rename: true, picker: true, ownerRole: true, start: true, implement: true, speak: true },
    ],
    [
      'editor',
      'u2',
      { rename: true, picker: true, ownerRole: false, start: true, implement: true, speak: true },
    ],
    [
      'viewer',
      'u3',
      { rename: false, picker: false, ownerRole: false, start: false, implement: false, speak: true },
    ],
    [
      'non-participant',
      'u4',
      { rename: false, picker: false, ownerRole: false, start: false, implement: false, speak: false },
    ],
  ])('%s', async (_who, userId, may) => {
    platform({ userId });
    await open();
    expect(!!screen.queryByTestId('demand-rename')).toBe(may.rename);
    expect(!!screen.queryByTestId('member-picker')).toBe(may.picker);
    expect(!!screen.queryByRole('option', { name: '负责人' })).toBe(may.ownerRole);
    expect(!!screen.queryByRole('button', { name: '创建 / 恢复澄清会话' })).toBe(may.start);
    expect(!!screen.queryByText('只有负责人或可编辑成员可以从本需求发起访谈澄清。')).toBe(!may.start);
    expect(screen.getByRole('button', { name: '去需求实现' })).toHaveProperty('disabled', !may.implement);
    expect(!!screen.queryByLabelText('讨论内容')).toBe(may.speak);
    expect(!!screen.queryByTestId('discussion-readonly')).toBe(!may.speak);
  });

  it('gives no right before the platform names the user', async () => {
    platform();
    vi.mocked(getCurrentUser).mockReturnValue(new Promise(() => {}));
    await open();
    expect(screen.queryByTestId('demand-rename')).toBeNull();
    expect(screen.getByRole('button', { name: '去需求实现' })).toBeDisabled();
  });
});

describe('the clarification chat of a linked demand', () => {
  it.each([
    ['u2', true],
    ['u3', false],
  ])('user %s may send turns: %s', async (userId, maySend) => {
    platform({ userId, sessionId: 'iv-1' });
    await open();
    expect(screen.getByTestId('clarify-chat')).toBeInTheDocument();
    expect(!!screen.queryByLabelText('澄清输入')).toBe(maySend);
  });

  it('continues in the workbench with the stored session; a blank one is no session', async () => {
    const state = platform({ sessionId: ' iv-1 ' });
    const heard = vi.fn();
    window.addEventListener('kvq:go-stage', heard);
    await open();
    await user.click(screen.getByRole('button', { name: '去澄清阶段（旧流程）' }));
    expect(localStorage.getItem('kvq_session_id')).toBe('iv-1');
    expect(heard.mock.calls[0][0].detail).toEqual({ stage: 'clarify' });
    window.removeEventListener('kvq:go-stage', heard);

    state.sessionId = '   ';
    localStorage.clear();
    render(<DemandDetailPage id="d1" onBack={() => {}} onGoImplement={() => {}} />);
    await settle();
    const second = screen.getAllByTestId('demand-clarify')[1];
    expect(within(second).queryByRole('button', { name: '去澄清阶段（旧流程）' })).toBeNull();
    expect(within(second).getByRole('button', { name: '创建 / 恢复澄清会话' })).toBeInTheDocument();
    expect(localStorage.getItem('kvq_session_id')).toBeNull();
  });
});

describe('starting the clarification', () => {
  it('creates and links one session on its own, also under strict mode', async () => {
    const state = platform();
    vi.mocked(createInterviewSession).mockResolvedValue({ ok: true, session_id: ' iv-9 ' });
    vi.mocked(demands.linkDemandSession).mockImplementation(async () => {
      state.sessionId = 'iv-9';
      return { ok: true };
    });
    render(
      <StrictMode>
        <DemandDetailPage id="d1" onBack={() => {}} onGoImplement={() => {}} autoClarify />
      </StrictMode>,
    );
    expect(await screen.findByText('访谈已关联本需求，已在本页进入需求澄清')).toBeInTheDocument();
    expect(await screen.findByTestId('clarify-chat')).toBeInTheDocument();
    expect(createInterviewSession).toHaveBeenCalledTimes(1);
    expect(demands.linkDemandSession).toHaveBeenCalledWith('d1', 'iv-9');
    expect(localStorage.getItem('kvq_session_id')).toBe('iv-9');
  });

  it('tries on its own only once, also when the link is refused', async () => {
    platform();
    vi.mocked(createInterviewSession).mockResolvedValue({ ok: true, session_id: 'iv-9' });
    vi.mocked(demands.linkDemandSession).mockResolvedValue({ ok: false });
    render(
      <StrictMode>
        <DemandDetailPage id="d1" onBack={() => {}} onGoImplement={() => {}} autoClarify />
      </StrictMode>,
    );
    expect(await screen.findByText('访谈失败：访谈会话关联到需求失败，请稍后重试')).toBeInTheDocument();
    await user.type(screen.getByLabelText('需求新标题'), '再渲染');
    await settle();
    expect(createInterviewSession).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a demand that has a session', 'u1', 'iv-1'],
    ['a viewer', 'u3', null],
  ])('starts nothing on its own for %s', async (_case, userId, sessionId) => {
    platform({ userId, sessionId });
    await open({ autoClarify: true });
    expect(createInterviewSession).not.toHaveBeenCalled();
  });

  it.each([
    [
      'session refused',
      () => vi.mocked(createInterviewSession).mockRejectedValue(new Error('访谈会话创建失败')),
      '访谈失败：访谈会话创建失败',
    ],
    [
      'link refused',
      () => vi.mocked(demands.linkDemandSession).mockResolvedValue({ ok: false }),
      '访谈失败：访谈会话关联到需求失败，请稍后重试',
    ],
    [
      'failure without a message',
      () => vi.mocked(createInterviewSession).mockRejectedValue(new Error('')),
      '访谈失败：请稍后重试',
    ],
    [
      'a session id that is no text',
      () =>
        vi
          .mocked(createInterviewSession)
          .mockResolvedValue({ ok: true, session_id: { id: 'iv-9' } as never }),
      '访谈失败：访谈会话创建失败',
    ],
  ])('reports %s', async (_case, arrange, text) => {
    platform();
    vi.mocked(createInterviewSession).mockResolvedValue({ ok: true, session_id: 'iv-9' });
    arrange();
    await open();
    await user.click(screen.getByRole('button', { name: '创建 / 恢复澄清会话' }));
    expect(await screen.findByText(text)).toHaveStyle({ color: 'var(--danger)' });
    expect(localStorage.getItem('kvq_session_id')).toBeNull();
    expect(demands.linkDemandSession).not.toHaveBeenCalledWith('d1', '[object Object]');
  });
});

describe('inviting colleagues', () => {
  it('invites the selection in order; one refusal leaves two invited and the picker without them', async () => {
    const state = platform({
      members: [colleague('a'), colleague('b', '产品部'), colleague('c'), colleague('u2')],
    });
    vi.mocked(demands.addDemandParticipant).mockImplementation(async (_id, { invitee_user_id, role }) => {
      if (invitee_user_id === 'b') return { ok: false };
      state.participants.push(joined(invitee_user_id, role));
      return { ok: true };
    });
    await open();
    expect(screen.queryByLabelText('选择 名u2')).toBeNull();
    expect(screen.getAllByTestId('member-group').map((g) => g.firstChild?.textContent)).toEqual([
      '研发部',
      '产品部',
    ]);
    for (const name of ['名c', '名b', '名a']) await user.click(screen.getByLabelText(`选择 ${name}`));
    await user.selectOptions(screen.getByLabelText('成员角色'), 'viewer');
    await user.click(screen.getByRole('button', { name: '邀请成员' }));

    expect(await screen.findByText('已邀请 2 位成员，1 位失败')).toHaveStyle({ color: 'var(--success)' });
    expect(vi.mocked(demands.addDemandParticipant).mock.calls).toEqual([
      ['d1', { invitee_user_id: 'c', role: 'viewer' }],
      ['d1', { invitee_user_id: 'b', role: 'viewer' }],
      ['d1', { invitee_user_id: 'a', role: 'viewer' }],
    ]);
    expect(screen.getByText('尚未选择成员（可多选）')).toBeInTheDocument();
    expect(screen.getByText('参与成员（5 人）')).toBeInTheDocument();
    expect(screen.queryByLabelText('选择 名a')).toBeNull();
    expect(screen.getByLabelText('选择 名b')).toBeInTheDocument();
  });

  it('keeps the selection when nobody joined, and asks for a selection first', async () => {
    platform({ members: [colleague('a')] });
    vi.mocked(demands.addDemandParticipant).mockRejectedValue(new Error('down'));
    await open();
    await user.click(screen.getByRole('button', { name: '邀请成员' }));
    expect(screen.getByText('邀请失败，请先选择要邀请的成员')).toBeInTheDocument();
    expect(demands.addDemandParticipant).not.toHaveBeenCalled();
    await user.click(screen.getByLabelText('选择 名a'));
    await user.click(screen.getByRole('button', { name: '邀请成员' }));
    expect(await screen.findByText('邀请失败，1 位成员未能加入，请确认是同公司用户')).toHaveStyle({
      color: 'var(--danger)',
    });
    expect(screen.getByTestId('selected-chip')).toHaveTextContent('名a');
  });

  it('shows a failed member load in the picker', async () => {
    platform();
    vi.mocked(demands.listAvailableMembers).mockResolvedValue({ ok: false, items: [] });
    await open();
    expect(screen.getByText('加载失败：加载失败')).toBeInTheDocument();
  });
});

describe('retitling and handing over', () => {
  // Longer than what is drawn of a platform text: what travels back is the title, not its drawing.
  const longTitle = '门户改版'.repeat(800);
  const bridge = () => JSON.parse(localStorage.getItem('kvq_implement_bridge') ?? '{}');
  it.each([
    [
      'the retitling field, edited at its end',
      async () => {
        vi.mocked(demands.renameDemand).mockResolvedValue({ ok: true });
        await user.type(screen.getByLabelText('需求新标题'), '！');
        await user.click(screen.getByRole('button', { name: '改名' }));
        return vi.mocked(demands.renameDemand).mock.calls[0];
      },
      ['d1', `${longTitle}！`],
    ],
    [
      'the goal and title handed to implementation',
      async () => {
        await user.click(screen.getByRole('button', { name: '去需求实现' }));
        return [bridge().goal, bridge().demandTitle];
      },
      [`${longTitle}（讨论已对齐，按此目标实现）`, longTitle],
    ],
  ])('sends the whole title from %s, while it is drawn cut', async (_case, send, sent) => {
    platform({ title: longTitle });
    await open();
    expect(screen.getByText(cutText(longTitle))).toBeInTheDocument();
    expect(screen.getByLabelText('需求新标题')).toHaveAttribute('placeholder', cutText(longTitle));
    expect(await send()).toEqual(sent);
  });

  it('shows and hands on a demand without a title as "未命名需求" but never writes that back as its title', async () => {
    platform({ title: '' });
    vi.mocked(demands.renameDemand).mockResolvedValue({ ok: true });
    await open();
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('未命名需求');
    const input = screen.getByLabelText('需求新标题');
    expect(input).toHaveValue('');
    expect(input).toHaveAttribute('placeholder', '未命名需求');
    await user.click(screen.getByRole('button', { name: '改名' }));
    await settle();
    expect(demands.renameDemand).not.toHaveBeenCalled();
    expect(screen.queryByText('改名成功')).toBeNull();
    await user.click(screen.getByRole('button', { name: '去需求实现' }));
    // As the frame records the hand-over for the board, then the implementation page takes it.
    recordImplementHandOver();
    expect(JSON.parse(localStorage.getItem(ACTIVE_DEMAND_KEY) ?? '{}').title).toBe('未命名需求');
    expect(takeImplementBridge()).toMatchObject({
      goal: '未命名需求（讨论已对齐，按此目标实现）',
      demandTitle: '未命名需求',
    });
  });

  it('sends nothing for a title saved as it was loaded, blanks around it included', async () => {
    platform();
    await open();
    await user.type(screen.getByLabelText('需求新标题'), '  ');
    await user.click(screen.getByRole('button', { name: '改名' }));
    await settle();
    expect(demands.renameDemand).not.toHaveBeenCalled();
    expect(screen.queryByText('改名成功')).toBeNull();
  });

  it.each([
    [{ ok: true }, '改名成功'],
    [{ ok: false }, '改名失败，请稍后重试'],
  ])('answers %j with %j', async (answer, text) => {
    platform();
    vi.mocked(demands.renameDemand).mockResolvedValue(answer);
    await open();
    const input = screen.getByLabelText('需求新标题');
    expect(input).toHaveValue('门户改版');
    await user.clear(input);
    await user.type(input, '新门户');
    await user.click(screen.getByRole('button', { name: '改名' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(demands.renameDemand).toHaveBeenCalledWith('d1', '新门户');
  });

  it.each([
    ['iv-1', 'iv-1'],
    [null, ''],
  ])('writes the bridge for session %j and opens the implementation', async (sessionId, bridged) => {
    platform({ sessionId });
    const { onGoImplement } = await open();
    await user.click(screen.getByRole('button', { name: '去需求实现' }));
    expect(JSON.parse(localStorage.getItem('kvq_implement_bridge') ?? '{}')).toEqual({
      sessionId: bridged,
      goal: '门户改版（讨论已对齐，按此目标实现）',
      demandId: 'd1',
      demandTitle: '门户改版',
      at: expect.any(Number),
    });
    expect(onGoImplement).toHaveBeenCalledWith();
  });

  // The client says whether the demand loaded (an answer without a demand is a failed load there).
  it('shows the placeholder and says so when the demand failed to load', async () => {
    platform();
    vi.mocked(demands.getDemand).mockResolvedValue({ ok: false, demand: null });
    await open();
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('需求详情草稿');
    expect(screen.getByText('建于 — · — 位参与人')).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
  });

  it('gives no count of participants before their first answer', async () => {
    platform();
    vi.mocked(demands.listDemandParticipants).mockReturnValue(new Promise(() => {}));
    await open();
    const panel = screen.getByTestId('demand-participants');
    expect(within(panel).getByRole('heading', { level: 3 })).toHaveTextContent('参与成员（— 人）');
    expect(within(panel).getByText('正在读取参与人…')).toBeInTheDocument();
  });

  it('says so when the participants do not load, without a count of them', async () => {
    platform();
    vi.mocked(demands.listDemandParticipants).mockResolvedValue({ ok: false, items: [] });
    await open();
    const panel = screen.getByTestId('demand-participants');
    expect(within(panel).getByRole('heading', { level: 3 })).toHaveTextContent('参与成员（— 人）');
    expect(within(panel).getByText('还没有参与人。')).toBeInTheDocument();
    expect(within(panel).getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
  });
});
