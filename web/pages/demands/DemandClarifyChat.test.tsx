import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { postInterviewTurn } from '../../api/interview';
import { DemandClarifyChat } from './DemandClarifyChat';
import { getInterviewTurns, type InterviewTurn } from '../../api/interviewTurns';

// No pause between keystrokes: the tests wait for answers, not for typing.
const user = userEvent.setup({ delay: null });

vi.mock('../../api/interview', () => ({ postInterviewTurn: vi.fn() }));
vi.mock('../../api/interviewTurns', async (original) => ({
  ...(await original<typeof import('../../api/interviewTurns')>()),
  getInterviewTurns: vi.fn(),
}));

const shownTurns = () =>
  screen.getAllByTestId('clarify-turn').map((bubble) => {
    const failed = bubble.querySelector('button') ? '!' : '';
    return `${bubble.querySelector('.dim')?.textContent}${failed} ${bubble.lastChild?.textContent}`;
  });

async function say(text: string) {
  await user.type(screen.getByLabelText('澄清输入'), text);
  await user.click(screen.getByRole('button', { name: '发送' }));
}

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getInterviewTurns).mockResolvedValue([]);
});

describe('clarification chat', () => {
  it('shows the user turn at once and the reply after it, numbered on from an empty history', async () => {
    let reply: (value: { text: string }) => void = () => {};
    vi.mocked(postInterviewTurn).mockReturnValue(new Promise((resolve) => (reply = resolve)));
    render(<DemandClarifyChat sessionId="iv-1" canSend />);
    expect(await screen.findByText('还没有澄清记录，说一句开始')).toBeInTheDocument();
    await say('做个门户');
    expect(shownTurns()).toEqual(['#1 做个门户']);
    expect(screen.getByLabelText('澄清输入')).toHaveValue('');
    expect(screen.getByRole('button', { name: '正在整理…' })).toBeDisabled();
    reply({ text: '给谁用？' });
    expect(await screen.findByText('给谁用？')).toBeInTheDocument();
    expect(shownTurns()).toEqual(['#1 做个门户', '#2 给谁用？']);
    expect(postInterviewTurn).toHaveBeenCalledWith('iv-1', '做个门户');
  });

  it('marks a failed turn, and a retry puts the reply last and clears the mark', async () => {
    vi.mocked(postInterviewTurn)
      .mockRejectedValueOnce(new Error('HTTP 502'))
      .mockResolvedValueOnce({ text: '第二问' })
      .mockRejectedValueOnce(new Error(''))
      .mockResolvedValueOnce({ text: '第一问' });
    render(<DemandClarifyChat sessionId="iv-1" canSend />);
    await screen.findByText('还没有澄清记录，说一句开始');
    await say('甲');
    expect(await screen.findByText('发送失败：HTTP 502')).toBeInTheDocument();
    await say('乙');
    expect(shownTurns()).toEqual(['#1! 甲', '#2 乙', '#3 第二问']);

    await user.click(screen.getByRole('button', { name: '重试' }));
    expect(await screen.findByText('重试失败：请稍后重试')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '重试' }));
    expect(await screen.findByText('第一问')).toBeInTheDocument();
    expect(shownTurns()).toEqual(['#1 甲', '#2 乙', '#3 第二问', '#4 第一问']);
    expect(vi.mocked(postInterviewTurn).mock.calls.map((call) => call[1])).toEqual(['甲', '乙', '甲', '甲']);
  });

  it('drops failure marks when the history is loaded again', async () => {
    const history: InterviewTurn[] = [
      { seq: 1, role: 'assistant', content: '您好' },
      { seq: 2, role: 'user', content: '别人的话' },
    ];
    vi.mocked(getInterviewTurns).mockRejectedValueOnce(new Error('HTTP 500')).mockResolvedValueOnce(history);
    vi.mocked(postInterviewTurn).mockRejectedValue(new Error('down'));
    render(<DemandClarifyChat sessionId="iv-1" canSend />);
    expect(await screen.findByRole('alert')).toHaveTextContent('历史加载失败：HTTP 500');
    await say('我的话');
    expect(await screen.findByText('发送失败：down')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '重新加载' }));
    expect(await screen.findByText('别人的话')).toBeInTheDocument();
    expect(shownTurns()).toEqual(['#1 您好', '#2 别人的话']);
  });

  it('reads the history without an input for those who may not send', async () => {
    vi.mocked(getInterviewTurns).mockResolvedValue([{ seq: 1, role: 'assistant', content: '您好' }]);
    render(<DemandClarifyChat sessionId="iv-1" canSend={false} />);
    expect(await screen.findByText('您好')).toBeInTheDocument();
    expect(screen.queryByLabelText('澄清输入')).toBeNull();
  });

  it('sends nothing blank', async () => {
    render(<DemandClarifyChat sessionId="iv-1" canSend />);
    await user.type(await screen.findByLabelText('澄清输入'), '   ');
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
    expect(postInterviewTurn).not.toHaveBeenCalled();
  });
});
