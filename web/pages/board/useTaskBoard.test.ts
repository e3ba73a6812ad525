import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listTaskExecutions, type TaskExecutionList } from '../../api/tasks';
import { PLACE_HELD_MS } from '../../kit/latestReloads';
import { useTaskBoard } from './useTaskBoard';

vi.mock('../../api/tasks', () => ({ listTaskExecutions: vi.fn() }));

const answerWith = (title: string): TaskExecutionList => ({
  ok: true,
  items: [{ task_key: 'T1', title, owner: '', status: 'doing', progress: 0, criteria: [], evidence: '' }],
  count: 1,
});
const FAILED: TaskExecutionList = { ok: false, items: [], count: 0, failed: true };

/** Every load held until the test answers it. */
function heldLoads() {
  const answers: ((list: TaskExecutionList) => void)[] = [];
  vi.mocked(listTaskExecutions).mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
  return answers;
}

const shown = ({ tasks, failed }: { tasks: { title: string }[]; failed: boolean }) => ({
  titles: tasks.map((task) => task.title),
  failed,
});

beforeEach(() => {
  vi.mocked(listTaskExecutions).mockReset();
});
afterEach(() => vi.useRealTimers());

describe('useTaskBoard', () => {
  it('keeps the newer of two overlapping reloads when the older answers last', async () => {
    const answers = heldLoads();
    localStorage.setItem('kvq_session_id', 's2');
    const { result } = renderHook(() => useTaskBoard());
    act(() => {
      void result.current.reloadTasks();
      void result.current.reloadTasks();
    });
    expect(listTaskExecutions).toHaveBeenLastCalledWith('s2', expect.any(AbortSignal));
    await act(async () => answers[1](answerWith('新')));
    await act(async () => answers[0](answerWith('旧')));
    await waitFor(() => expect(result.current.tasks.map((task) => task.title)).toEqual(['新']));
  });

  it('says a first load failed, and keeps the tasks shown when a later one fails', async () => {
    const answers = heldLoads();
    const { result } = renderHook(() => useTaskBoard());
    act(() => result.current.reloadTasks());
    await act(async () => answers[0](FAILED));
    await waitFor(() => expect(shown(result.current)).toEqual({ titles: [], failed: true }));
    act(() => result.current.reloadTasks());
    await act(async () => answers[1](answerWith('新')));
    act(() => result.current.reloadTasks());
    await act(async () => answers[2](FAILED));
    await act(() => new Promise((drawn) => setTimeout(drawn, 200)));
    expect(shown(result.current)).toEqual({ titles: ['新'], failed: false });
  });

  it('stops when the page goes: the loads under way are cancelled and none waiting is sent', async () => {
    const answers = heldLoads();
    const { result, unmount } = renderHook(() => useTaskBoard());
    act(() => {
      for (let i = 0; i < 3; i += 1) result.current.reloadTasks();
    });
    unmount();
    const signals = vi.mocked(listTaskExecutions).mock.calls.map(([, signal]) => signal?.aborted);
    expect(signals).toEqual([true, true]);
    await act(async () => answers.forEach((answer) => answer(answerWith('迟到'))));
    expect(listTaskExecutions).toHaveBeenCalledTimes(2);
  });

  it('shows its one load when the platform is slower than its time, though nothing asks for a reload', async () => {
    vi.useFakeTimers();
    const answers = heldLoads();
    const { result } = renderHook(() => useTaskBoard());
    act(() => result.current.reloadTasks());
    await act(() => vi.advanceTimersByTimeAsync(PLACE_HELD_MS + 7000));
    await act(async () => answers[1](answerWith('慢')));
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(shown(result.current)).toEqual({ titles: ['慢'], failed: false });
  });
});
