import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { advanceTaskExecution, listTaskExecutions, type TaskExecution } from '../../api/tasks';
import { TaskListPage } from './TaskListPage';

vi.mock('../../api/tasks', () => ({ listTaskExecutions: vi.fn(), advanceTaskExecution: vi.fn() }));

const user = userEvent.setup({ delay: null });

const task = (
  task_key: string,
  status: string,
  progress: number,
  criteria: string[] = [],
): TaskExecution => ({
  task_key,
  title: `任务 ${task_key}`,
  owner: '执行 Agent',
  status,
  progress,
  criteria,
  evidence: '',
});

function listing(...items: TaskExecution[]) {
  vi.mocked(listTaskExecutions).mockResolvedValue({ ok: true, items, count: items.length });
}

const row = (id: string) => document.querySelector(`.tk-tr[data-task="${id}"]`) as HTMLElement;
const cells = (id: string) => [...row(id).children].map((cell) => cell.textContent);
const overall = () => document.querySelector('.tk-overall b')?.textContent;

beforeEach(() => {
  vi.resetAllMocks();
});

describe('loading', () => {
  it('asks for the stored session and shows the tasks, an unknown status as todo', async () => {
    localStorage.setItem('kvq_session_id', 's1');
    listing(task('T1', 'paused', 5, ['页面可打开']), task('T2', 'done', 100));
    render(<TaskListPage />);
    expect(screen.getByText('正在加载任务清单…')).toBeInTheDocument();
    // before the answer the overall progress is not known: no 0/0 and no bar at 0 %
    expect(overall()).toBe('—');
    expect(document.querySelector('.tk-overall-bar')).not.toHaveAttribute('aria-valuenow');
    await screen.findByText('任务 T1');
    expect(listTaskExecutions).toHaveBeenCalledWith('s1', expect.any(AbortSignal));
    expect(screen.queryByText('正在加载任务清单…')).toBeNull();
    expect(cells('T1')).toEqual(['T1任务 T1', '执行 Agent', '中', '待办', '5%', '推进 →']);
    expect(cells('T2')).toEqual(['T2任务 T2', '执行 Agent', '中', '已完成', '100%', '已完成']);
    expect(within(row('T2')).getByRole('button')).toBeDisabled();
    expect(within(row('T2')).getByRole('button')).toHaveAttribute('title', '已完成，终态');
    expect(overall()).toBe('1/2');
    expect(document.querySelector('.tk-overall-bar')).toHaveAttribute('aria-valuenow', '50');
  });

  it.each([
    ['[object Object]', ''],
    ['<html>'.padEnd(100_000, '<p>长文</p>'), ''],
    ['iv-9', 'iv-9'],
  ])('asks for the session stored as %j only when it reads as an id', async (stored, asked) => {
    localStorage.setItem('kvq_session_id', stored);
    listing(task('T1', 'todo', 0));
    render(<TaskListPage />);
    await screen.findByText('任务 T1');
    expect(listTaskExecutions).toHaveBeenCalledWith(asked, expect.any(AbortSignal));
  });

  it.each([
    ['an empty list', { ok: false, items: [], count: 0 }, '0/0', '0', false],
    ['a failed load', { ok: false, items: [], count: 0, failed: true as const }, '—', '—', true],
  ])(
    'shows an empty table after %s, saying when the load failed',
    async (_case, answer, figure, count, failed) => {
      vi.mocked(listTaskExecutions).mockResolvedValue(answer);
      render(<TaskListPage />);
      await screen.findByText('该状态下暂无任务');
      expect(listTaskExecutions).toHaveBeenCalledWith('', expect.any(AbortSignal));
      expect(overall()).toBe(figure);
      const bar = document.querySelector('.tk-overall-bar');
      if (failed) expect(bar).not.toHaveAttribute('aria-valuenow');
      else expect(bar).toHaveAttribute('aria-valuenow', '0');
      expect(screen.getByRole('button', { name: `全部${count}` })).toBeInTheDocument();
      expect(screen.queryAllByText('加载失败，请稍后重试')).toHaveLength(failed ? 1 : 0);
      expect(document.querySelector('.tk-msg')).toBeNull();
    },
  );
  it('cancels its request when the page goes before the answer', () => {
    vi.mocked(listTaskExecutions).mockReturnValue(new Promise(() => {}));
    const { unmount } = render(<TaskListPage />);
    const signal = vi.mocked(listTaskExecutions).mock.calls[0][1];
    expect(signal?.aborted).toBe(false);
    unmount();
    expect(signal?.aborted).toBe(true);
  });
});

describe('filters', () => {
  it('count every status and show only the chosen one', async () => {
    listing(task('T1', 'todo', 0), task('T2', 'doing', 40), task('T3', 'review', 90));
    render(<TaskListPage />);
    await screen.findByText('任务 T1');
    const filters = () =>
      [...document.querySelectorAll('.tk-filter')].map((b) => [b.textContent, b.classList.contains('on')]);
    expect(filters()).toEqual([
      ['全部3', true],
      ['待办1', false],
      ['执行中1', false],
      ['待验收1', false],
      ['已完成0', false],
    ]);
    await user.click(screen.getByRole('button', { name: '已完成0' }));
    expect(screen.getByText('该状态下暂无任务')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '执行中1' }));
    expect(
      [...document.querySelectorAll('.tk-tr[data-task]')].map((r) => r.getAttribute('data-task')),
    ).toEqual(['T2']);
  });
});

describe('advancing', () => {
  it.each([
    ['todo below 10', task('T1', 'todo', 0), 'doing', ['执行中', '10%']],
    ['todo above 10', task('T1', 'todo', 30), 'doing', ['执行中', '30%']],
    ['doing', task('T1', 'doing', 40), 'done', ['已完成', '100%']],
    ['review', task('T1', 'review', 90), 'done', ['已完成', '100%']],
  ])('moves a task in %s once the platform confirms', async (_name, shown, target, [status, progress]) => {
    listing(shown);
    vi.mocked(advanceTaskExecution).mockResolvedValue({ ok: true });
    render(<TaskListPage />);
    await user.click(await screen.findByRole('button', { name: '推进 →' }));
    expect(advanceTaskExecution).toHaveBeenCalledWith('T1', target);
    await screen.findByText(progress, { selector: '.tk-progress span' });
    expect(cells('T1').slice(3, 5)).toEqual([status, progress]);
    expect(listTaskExecutions).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('keeps the task and says so when the platform does not confirm, until the next advance', async () => {
    listing(task('T1', 'doing', 40), task('T2', 'todo', 0));
    vi.mocked(advanceTaskExecution).mockResolvedValueOnce({ ok: false }).mockResolvedValueOnce({ ok: true });
    render(<TaskListPage />);
    await screen.findByText('任务 T1');
    await user.click(within(row('T1')).getByRole('button'));
    expect(await screen.findByText('推进失败：后端未确认，状态未变更')).toHaveClass('tk-msg');
    expect(cells('T1').slice(3, 5)).toEqual(['执行中', '40%']);
    await user.click(within(row('T2')).getByRole('button'));
    expect(screen.queryByText('推进失败：后端未确认，状态未变更')).toBeNull();
  });

  it('changes only the row it advanced when two tasks share a key', async () => {
    listing(task('T1', 'todo', 0), task('T1', 'review', 90));
    vi.mocked(advanceTaskExecution).mockResolvedValue({ ok: true });
    render(<TaskListPage />);
    const rows = async () => [...(await screen.findAllByText('任务 T1'))].map((t) => t.closest('.tk-tr')!);
    await user.click(within((await rows())[0] as HTMLElement).getByRole('button'));
    await screen.findByText('执行中', { selector: '.badge' });
    const states = (await rows()).map((r) => [...r.children].map((c) => c.textContent).slice(3, 5));
    expect(states).toEqual([
      ['执行中', '10%'],
      ['待验收', '90%'],
    ]);
  });

  it('offers no advance for a task without a key', async () => {
    listing(task('', 'todo', 0), task('T2', 'todo', 0));
    render(<TaskListPage />);
    await screen.findByText('任务 T2');
    const button = within(row('')).getByRole('button', { name: '推进 →' });
    expect(button).toBeDisabled();
    await user.click(button);
    expect(advanceTaskExecution).not.toHaveBeenCalled();
    expect(within(row('T2')).getByRole('button')).toBeEnabled();
  });

  it('sends two advances for two quick presses', async () => {
    listing(task('T1', 'todo', 0));
    vi.mocked(advanceTaskExecution).mockReturnValue(new Promise(() => {}));
    render(<TaskListPage />);
    const button = await screen.findByRole('button', { name: '推进 →' });
    await user.click(button);
    await user.click(button);
    expect(vi.mocked(advanceTaskExecution).mock.calls).toEqual([
      ['T1', 'doing'],
      ['T1', 'doing'],
    ]);
  });
});

describe('the drawer', () => {
  it('shows the task with its criteria and closes from the backdrop or the close button only', async () => {
    listing(task('T1', 'review', 90, ['权限正确', '人工验收通过']));
    render(<TaskListPage />);
    await user.click(await screen.findByText('任务 T1'));
    const drawer = screen.getByRole('dialog');
    expect([...drawer.querySelectorAll('.drawer-criteria li')].map((li) => li.textContent)).toEqual([
      '权限正确',
      '人工验收通过',
    ]);
    expect(within(drawer).getByText('待验收')).toHaveClass('badge badge-warn');
    await user.click(within(drawer).getByText('验收标准'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.click(within(drawer).getByRole('button', { name: '关闭' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByText('任务 T1'));
    await user.click(screen.getByTestId('drawer-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
