import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { listTaskExecutions, type TaskExecutionList } from '../../api/tasks';
import { useTaskBoard } from './useTaskBoard';

vi.mock('../../api/tasks', () => ({ listTaskExecutions: vi.fn() }));

const answerWith = (title: string): TaskExecutionList => ({
  ok: true,
  items: [{ task_key: 'T1', title, owner: '', status: 'doing', progress: 0, criteria: [], evidence: '' }],
  count: 1,
});

describe('useTaskBoard', () => {
  it('keeps the newer of two overlapping reloads when the older answers last', async () => {
    const answers: ((list: TaskExecutionList) => void)[] = [];
    vi.mocked(listTaskExecutions).mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    localStorage.setItem('kvq_session_id', 's2');
    const { result } = renderHook(() => useTaskBoard());
    act(() => {
      void result.current.reloadTasks();
      void result.current.reloadTasks();
    });
    expect(listTaskExecutions).toHaveBeenLastCalledWith('s2');
    await act(async () => answers[1](answerWith('新')));
    await act(async () => answers[0](answerWith('旧')));
    await waitFor(() => expect(result.current.tasks.map((task) => task.title)).toEqual(['新']));
  });
});
