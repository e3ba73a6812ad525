import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ProjectMember } from '../../api/projectMembers';
import { AcceptanceChecklist } from './AcceptanceChecklist';
import { ExecutionTimeline } from './ExecutionTimeline';
import { MemberCard, MemberList } from './MemberList';
import { PlannedFilesPanel } from './PlannedFilesPanel';
import { careerStatusLabel, fileActionLabel, recentCareer } from './widgetLabels';

const member = (fields: Partial<ProjectMember> = {}): ProjectMember => ({
  id: 'm1',
  role: '执行 Agent',
  state: 'working',
  persona: '擅长前端',
  career: [],
  tasks_done: 0,
  ...fields,
});

describe('labels', () => {
  it.each([
    ['create', '新建'],
    ['remove', '删除'],
    ['rename', 'rename'],
    ['', '处理'],
    ['toString', 'toString'],
  ])('file action %j reads %j', (action, label) => {
    expect(fileActionLabel(action)).toBe(label);
  });

  it.each([
    ['review', '待核验'],
    ['paused', 'paused'],
    ['', '未知'],
  ])('career status %j reads %j', (status, label) => {
    expect(careerStatusLabel(status)).toBe(label);
  });

  it('keeps the three newest career entries without reordering the member', () => {
    const career = [1, 5, 3, 2, 4].map((seq) => ({ seq, task_id: '', status: 'done', files_count: 0 }));
    const own = member({ career });
    expect(recentCareer(own).map((entry) => entry.seq)).toEqual([5, 4, 3]);
    expect(own.career.map((entry) => entry.seq)).toEqual([1, 5, 3, 2, 4]);
  });
});

describe('PlannedFilesPanel', () => {
  it('shows only the budget without files, a missing figure as a dash, and nothing without either', () => {
    const { container, rerender } = render(
      <PlannedFilesPanel
        preview={{ files: [], token_budget: { estimated_tokens: 1200, max_tokens: 8000, note: '粗估' } }}
      />,
    );
    expect(container.textContent).toBe(
      '预计 token 预算 （估算，以实际账本为准）预计 1200 / 上限 8000 tokens · 粗估',
    );
    rerender(<PlannedFilesPanel preview={{ files: [], token_budget: { note: '' } }} />);
    expect(container.textContent).toBe('预计 token 预算 （估算，以实际账本为准）预计 — / 上限 — tokens');
    rerender(<PlannedFilesPanel preview={{ files: [], token_budget: null }} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('lists the files with their action and reason', () => {
    render(
      <PlannedFilesPanel
        preview={{
          token_budget: null,
          files: [
            { path: 'a.ts', action: 'modify', reason: '加导出' },
            { path: 'b.ts', action: 'chmod', reason: '' },
          ],
        }}
      />,
    );
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      'a.ts · 修改 — 加导出',
      'b.ts · chmod',
    ]);
  });
});

describe('ExecutionTimeline and AcceptanceChecklist', () => {
  it('shows each step with its status text and data attribute', () => {
    render(
      <ExecutionTimeline
        steps={[
          { label: 'A', status: 'done' },
          { label: 'B', status: 'running' },
          { label: 'C', status: 'pending' },
        ]}
      />,
    );
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((row) => [row.textContent, row.dataset.status])).toEqual([
      ['A · 已完成', 'done'],
      ['B · 进行中', 'running'],
      ['C · 待执行', 'pending'],
    ]);
  });

  it('accepts an item only when its mark is exactly true', () => {
    render(<AcceptanceChecklist items={['A', 'B']} reviewed={[true]} />);
    expect(screen.getAllByRole('listitem').map((li) => [li.textContent, li.dataset.status])).toEqual([
      ['✓ A', 'accepted'],
      ['○ B（待判）', 'pending'],
    ]);
  });

  it('render nothing without steps or items', () => {
    const { container } = render(
      <>
        <ExecutionTimeline steps={[]} />
        <AcceptanceChecklist items={[]} reviewed={[]} />
      </>,
    );
    expect(container).toBeEmptyDOMElement();
  });
});

describe('MemberList', () => {
  it('shows the error row, with a retry when given, above the members still shown', async () => {
    const retry = vi.fn();
    const { rerender } = render(
      <MemberList members={[member()]} error="员工列表加载失败：x" loading={false} onRetry={retry} />,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('员工列表加载失败：x');
    expect(screen.getByTestId('zaq-member')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: '重试' }));
    expect(retry).toHaveBeenCalledOnce();
    rerender(<MemberList members={null} error="员工列表加载失败：x" loading={false} />);
    expect(screen.queryByRole('button')).toBeNull();
  });

  it.each([
    [null, true, '正在加载员工…'],
    [null, false, '暂无员工数据'],
    [[], true, '暂无员工数据'],
  ])('members %j while loading %j read %j', (members, loading, text) => {
    render(<MemberList members={members} error="" loading={loading} />);
    expect(screen.getByTestId('zaq-members')).toHaveTextContent(text);
  });

  it('shows members in order', () => {
    render(
      <MemberList
        members={[member({ id: 'a', role: '甲' }), member({ id: 'b', role: '乙', state: 'idle' })]}
        error=""
        loading={false}
      />,
    );
    expect(screen.getAllByTestId('zaq-member').map((card) => card.textContent?.slice(0, 1))).toEqual([
      '甲',
      '乙',
    ]);
  });
});

describe('MemberCard', () => {
  it('shows the state badge, work done, persona and the newest career', () => {
    const career = [1, 2, 3, 4, 5].map((seq) => ({
      seq,
      task_id: `t${seq}`,
      status: seq === 5 ? 'working' : 'done',
      files_count: seq === 4 ? 2 : 0,
      at: seq === 3 ? undefined : '2026-03-07T09:05:00Z',
    }));
    render(<MemberCard member={member({ career, tasks_done: 4 })} />);
    const badge = screen.getByText('执行 Agent · 工作中');
    expect(badge).toHaveClass('zaq-member-pulse');
    expect(badge.dataset.state).toBe('working');
    expect(screen.getByText('已完成 4 项')).toBeInTheDocument();
    expect(screen.getByText('擅长前端')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      '#5 · 进行中 · 2026-03-07 09:05 UTC',
      '#4 · 已完成 · 2026-03-07 09:05 UTC · 2 个文件',
      '#3 · 已完成 · 时间未知',
    ]);
  });

  it.each([
    [{ state: 'blocked' as const, role: '' }, '成员 · 受阻', 'badge-danger'],
    [{ state: 'idle' as const }, '执行 Agent · 待命', 'badge'],
  ])('shows the badge of %j', (fields, text, className) => {
    render(<MemberCard member={member({ ...fields, persona: '' })} />);
    const card = screen.getByTestId('zaq-member');
    expect(within(card).getByText(text)).toHaveClass(className);
    expect(within(card).getByText(text)).not.toHaveClass('zaq-member-pulse');
    expect(within(card).getByText('未设置人设')).toBeInTheDocument();
    expect(within(card).queryByText(/已完成/)).toBeNull();
  });
});
