import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ALWAYS_DRAWN_ROWS, ActivityTimeline } from './ActivityTimeline';
import { AgentGroupChat } from './AgentGroupChat';
import { AssignmentPanel } from './AssignmentPanel';
import { readBoardList } from '../../api/board';
import { buildActivityCards } from './activityCards';
import { DemandContextBar } from './DemandContextBar';
import { HandoffBanner } from './HandoffBanner';
import { WorkforceStrip } from './WorkforceStrip';

const user = userEvent.setup({ delay: null });

/** The timeline cards of activity records as the platform sends them. */
const cardsOf = (records: object[]) => buildActivityCards(readBoardList('activity', records));

describe('DemandContextBar', () => {
  it('shows only the stage navigation without title and project', () => {
    const { container } = render(<DemandContextBar title="" pid="" onGoStage={() => {}} />);
    expect(container.firstElementChild).toHaveAttribute('data-has-context', '0');
    expect(screen.queryByText('这是哪个需求')).toBeNull();
    expect(screen.getByRole('navigation', { name: '需求阶段导航' })).toBeInTheDocument();
  });

  it('names an untitled project and reports the stage choices', async () => {
    const onGoStage = vi.fn();
    const { container } = render(<DemandContextBar title="" pid="zaq-1" onGoStage={onGoStage} />);
    expect(container.firstElementChild).toHaveAttribute('data-has-context', '1');
    expect(screen.getByText('（未记录标题）')).toBeInTheDocument();
    expect(screen.getByText('项目 zaq-1')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '返回需求' }));
    await user.click(screen.getByRole('button', { name: '实现交付' }));
    expect(onGoStage.mock.calls).toEqual([['clarify'], ['implement']]);
  });
});

describe('HandoffBanner', () => {
  it.each([
    [true, 1],
    [false, 0],
  ])('active %s shows %i line', (active, lines) => {
    render(<HandoffBanner active={active} />);
    expect(screen.queryAllByText('需求已确认 · 已承接至执行看板（由真实事件驱动）')).toHaveLength(lines);
  });
});

describe('WorkforceStrip', () => {
  it('shows the working agents with a pulse and the live dot when connected', () => {
    const { container } = render(
      <WorkforceStrip
        agents={[
          { name: '执行 Agent', status: 'RUNNING' },
          { name: '核验 Agent', status: 'idle' },
        ]}
        connected
      />,
    );
    const strip = container.querySelector('.bd-workforce')!;
    expect(strip).toHaveAttribute('data-working', '1');
    expect(strip).toHaveAttribute('data-empty', '0');
    expect([...strip.querySelectorAll('.bd-wf-chip')].map((chip) => chip.textContent)).toEqual([
      '执行 Agent',
    ]);
    expect(strip.querySelector('.bd-wf-chip .bd-pulse')).not.toBeNull();
    expect(strip.textContent).toContain('当前 1 个 Agent 在为你干活');
    expect(screen.getByTitle('实时事件流已连接')).toHaveClass('bd-live-dot');
  });

  it('waits for agent states without a live dot', () => {
    const { container } = render(<WorkforceStrip agents={[]} connected={false} />);
    expect(container.querySelector('.bd-workforce')).toHaveAttribute('data-empty', '1');
    expect(screen.getByText('等待 Agent 真实状态（尚未收到状态事件）')).toBeInTheDocument();
    expect(screen.queryByTitle('实时事件流已连接')).toBeNull();
  });
});

describe('AssignmentPanel', () => {
  it('marks active edges and waits without edges', () => {
    const { container, rerender } = render(
      <AssignmentPanel
        items={[
          { key: 'a', from: '总指挥', to: '执行', action: '派工', active: true },
          { key: 'b', from: '总指挥', to: '核验', action: '核验', active: false },
        ]}
      />,
    );
    const rows = container.querySelectorAll('.bd-assign');
    expect([...rows].map((row) => [row.className, row.getAttribute('data-active'), row.textContent])).toEqual(
      [
        ['bd-assign active', '1', '总指挥执行派工活跃'],
        ['bd-assign', '0', '总指挥核验核验'],
      ],
    );
    rerender(<AssignmentPanel items={[]} />);
    expect(container.querySelector('.bd-assign-panel')).toHaveAttribute('data-count', '0');
    expect(screen.getByText('等待真实派工事件：收到派工 / 任务事件后显示「谁派给谁」')).toHaveClass(
      'bd-empty',
    );
  });
});

describe('ActivityTimeline', () => {
  it('shows one row per card, an evidence button only with an id, and hands the id on', async () => {
    const onEvidence = vi.fn();
    const cards = cardsOf([
      { action: 'file.write', actor: '执行 Agent', evidence_id: 'ev-4', detail: '写文件 a.ts' },
      { action: 'team.assign', actor: '总指挥' },
    ]);
    const { container } = render(<ActivityTimeline cards={cards} onEvidence={onEvidence} />);
    const rows = container.querySelectorAll('.bd-tl-row');
    expect([...rows].map((row) => row.getAttribute('data-kind'))).toEqual(['done', 'running']);
    expect(rows[0]).toHaveClass('kind-done');
    expect(within(rows[1] as HTMLElement).queryByRole('button')).toBeNull();
    const evidence = within(rows[0] as HTMLElement).getByRole('button', { name: '查看证据 · ev-4' });
    expect(evidence).toHaveAttribute('title', '查看真实证据');
    await user.click(evidence);
    expect(onEvidence).toHaveBeenCalledWith('ev-4');
  });

  it('keeps two cards with the same evidence id as two rows, both showing the id', () => {
    const duplicateKey = vi.spyOn(console, 'error').mockImplementation(() => {});
    const twice = [
      { action: 'file.write', evidence_id: 'ev-1', detail: '写 a.ts' },
      { action: 'test.run', evidence_id: 'ev-1', detail: '跑测试' },
    ];
    const { container, rerender } = render(<ActivityTimeline cards={cardsOf(twice)} />);
    rerender(<ActivityTimeline cards={cardsOf([...twice, { action: 'settle' }])} />);
    expect(container.querySelectorAll('.bd-tl-row')).toHaveLength(3);
    expect(screen.getAllByRole('button', { name: '查看证据 · ev-1' })).toHaveLength(2);
    expect(duplicateKey).not.toHaveBeenCalled();
    duplicateKey.mockRestore();
  });

  it('brings its end into view by scrolling only its own box, never the page', () => {
    const scrollIntoView = vi.fn();
    Element.prototype.scrollIntoView = scrollIntoView;
    const first = cardsOf([{ action: 'file.write' }]);
    const { container, rerender } = render(<ActivityTimeline cards={first} />);
    const box = container.querySelector<HTMLElement>('.bd-timeline')!;
    Object.defineProperty(box, 'scrollHeight', { value: 900 });
    rerender(<ActivityTimeline cards={cardsOf([{ action: 'file.write' }, { action: 'settle' }])} />);
    delete (Element.prototype as Partial<Element>).scrollIntoView;
    expect(box.scrollTop).toBe(900);
    expect(scrollIntoView).not.toHaveBeenCalled();
  });

  it('scrolls a box out of sight only once it comes into view', () => {
    let seen: (entries: Array<{ isIntersecting: boolean }>) => void = () => {};
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(callback: typeof seen) {
          seen = callback;
        }
        observe() {}
        disconnect() {}
      },
    );
    const { container, rerender } = render(<ActivityTimeline cards={cardsOf([{ action: 'file.write' }])} />);
    const box = container.querySelector<HTMLElement>('.bd-timeline')!;
    Object.defineProperty(box, 'scrollHeight', { value: 900 });
    act(() => seen([{ isIntersecting: false }]));
    rerender(<ActivityTimeline cards={cardsOf([{ action: 'file.write' }, { action: 'settle' }])} />);
    expect(box.scrollTop).toBe(0);
    act(() => seen([{ isIntersecting: true }]));
    expect(box.scrollTop).toBe(900);
    vi.unstubAllGlobals();
  });

  it.each([ALWAYS_DRAWN_ROWS, ALWAYS_DRAWN_ROWS + 1, 200])(
    'shows %i cards in order, the newest always drawn and only the older ones in the block drawn on sight',
    (count) => {
      const records = Array.from({ length: count }, (_, i) => ({ action: `file.write ${i}` }));
      const { container } = render(<ActivityTimeline cards={cardsOf(records)} />);
      const actions = (rows: Iterable<Element>) =>
        [...rows].map((row) => row.querySelector('.bd-tl-body > div:nth-child(2)')!.textContent);
      expect(actions(container.querySelectorAll('.bd-tl-row'))).toEqual(records.map((r) => r.action));
      const older = container.querySelectorAll('.bd-tl-older .bd-tl-row');
      expect(actions(older)).toEqual(records.slice(0, count - ALWAYS_DRAWN_ROWS).map((r) => r.action));
    },
  );

  it('waits for events without cards', () => {
    render(<ActivityTimeline cards={[]} />);
    expect(
      screen.getByText('等待真实事件：收到写文件 / 跑测试 / judge / 整改 / 派工 / 群聊发言后逐条留痕'),
    ).toBeInTheDocument();
  });
});

describe('AgentGroupChat', () => {
  it('shows only its head while collapsed and reports toggles', async () => {
    const onToggle = vi.fn();
    const { container } = render(
      <AgentGroupChat
        messages={readBoardList('messages', [{ content: 'hi' }])}
        collapsed
        onToggle={onToggle}
      />,
    );
    expect(container.firstElementChild).toHaveAttribute('data-open', '0');
    expect(screen.queryByText('hi')).toBeNull();
    await user.click(screen.getByRole('button', { name: '展开或收起 Agent 群聊' }));
    expect(onToggle).toHaveBeenCalledTimes(1);
  });

  it('shows messages with their mentions when open', () => {
    const at = new Date(2026, 2, 7, 9, 5, 1).getTime();
    const { container } = render(
      <AgentGroupChat
        messages={readBoardList('messages', [
          {
            sender_name: '规划 Agent',
            role: 'agent',
            content: '请接手',
            created_at: at,
            mentions_json: '["执行 Agent","核验 Agent"]',
          },
          { content: '收到', mentions_json: '@规划 Agent' },
        ])}
        collapsed={false}
        onToggle={() => {}}
      />,
    );
    const bubbles = [...container.querySelectorAll('.bd-chat-msg')].map((bubble) => bubble.textContent);
    expect(bubbles).toEqual([
      '规划 Agent · agent · 03-07 09:05:01请接手 @执行 Agent @核验 Agent',
      '未知 Agent · 时间未记录收到 @规划 Agent',
    ]);
  });

  it('says that no agent has spoken yet', () => {
    render(<AgentGroupChat messages={[]} collapsed={false} onToggle={() => {}} />);
    expect(screen.getByText('等待 Agent 真实发言（不生成虚构对话）')).toBeInTheDocument();
  });
});
