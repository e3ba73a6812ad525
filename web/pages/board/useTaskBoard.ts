import { useCallback, useState } from 'react';
import { listTaskExecutions } from '../../api/tasks';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { readSessionId } from './visualInputs';

/** The session's task cards; each reload reads the session id afresh and replaces them when it ends. */
export function useTaskBoard() {
  const [tasks, setTasks] = useState<TaskBoardCard[]>([]);
  const reloadTasks = useCallback(async () => {
    const answer = await listTaskExecutions(readSessionId());
    setTasks(answer.items.map(toTaskBoardCard));
  }, []);
  return { tasks, reloadTasks };
}
