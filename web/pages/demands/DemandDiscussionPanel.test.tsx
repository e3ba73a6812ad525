import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { listDemandMessages, postDemandMessage } from '../../api/demands';
import { DemandDiscussionPanel } from './DemandDiscussionPanel';

// No pause between keystrokes: the tests wait for answers, not for typing.
const user = userEvent.setup({ delay: null });

vi.mock('../../api/demands', () => ({ listDemandMessages: vi.fn(), postDemandMessage: vi.fn() }));

const message = (id: string, user_id: string, content: string) => ({
  id,
  user_id,
  content,
  created_at: '09:00',
});
const names = { u2: '可编辑 u2' };

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(listDemandMessages).mockResolvedValue({ ok: true, items: [] });
});

describe('demand discussion', () => {
  it('labels participants by the name map and others as members', async () => {
    vi.mocked(listDemandMessages).mockResolvedValue({
      ok: true,
      items: [message('m1', 'u2', '第一\n第二'), message('m2', 'u7', '路过')],
    });
    render(<DemandDiscussionPanel demandId="d1" canSpeak={false} names={names} />);
    expect(await screen.findByText('可编辑 u2（u2）')).toBeInTheDocument();
    expect(screen.getByText('成员 u7')).toBeInTheDocument();
    expect(screen.getByTestId('discussion-readonly')).toHaveTextContent('只有参与人可以在此发言。');
    expect(screen.queryByLabelText('讨论内容')).toBeNull();
  });

  it('cuts a sender id too long to show and draws messages that share an id', async () => {
    const longId = 'u'.repeat(50_000);
    vi.mocked(listDemandMessages).mockResolvedValue({
      ok: true,
      items: [message('m1', longId, '甲'), message('m1', 'u2', '乙')],
    });
    render(<DemandDiscussionPanel demandId="d1" canSpeak={false} names={names} />);
    const boxes = await screen.findAllByTestId('discussion-message');
    expect(boxes.map((box) => box.lastChild?.textContent)).toEqual(['甲', '乙']);
    expect(boxes[0].querySelector('strong')?.textContent).toHaveLength('成员 '.length + 2001);
  });

  it('keeps the empty text for an empty answer and says so when loading failed', async () => {
    render(<DemandDiscussionPanel demandId="d1" canSpeak names={names} />);
    expect(await screen.findByText('还没有讨论，来说第一句吧。')).toBeInTheDocument();

    vi.mocked(listDemandMessages)
      .mockResolvedValueOnce({ ok: false, items: [] })
      .mockResolvedValueOnce({ ok: true, items: [message('m1', 'u2', '终于')] });
    render(<DemandDiscussionPanel demandId="d2" canSpeak names={names} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('讨论加载失败');
    await user.click(screen.getByRole('button', { name: '重新加载' }));
    expect(await screen.findByText('终于')).toBeInTheDocument();
  });

  it('posts a message once, then loads the thread again; a failed post keeps the text', async () => {
    vi.mocked(postDemandMessage)
      .mockResolvedValueOnce({ ok: false, message: null })
      .mockResolvedValueOnce({ ok: true, message: null });
    render(<DemandDiscussionPanel demandId="d1" canSpeak names={names} />);
    const input = await screen.findByLabelText('讨论内容');
    await user.type(input, '  ');
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
    await user.type(input, '大家好');
    await user.click(screen.getByRole('button', { name: '发送' }));
    expect(await screen.findByText('发送失败，请稍后重试')).toBeInTheDocument();
    expect(input).toHaveValue('  大家好');
    vi.mocked(listDemandMessages).mockResolvedValue({ ok: true, items: [message('m1', 'u2', '大家好')] });
    await user.dblClick(screen.getByRole('button', { name: '发送' }));
    expect(await screen.findByText('大家好')).toBeInTheDocument();
    expect(input).toHaveValue('');
    expect(vi.mocked(postDemandMessage).mock.calls).toEqual([
      ['d1', '大家好'],
      ['d1', '大家好'],
    ]);
  });
});
