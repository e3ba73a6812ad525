import { useCallback, useState } from 'react';
import { listTaskExecutions } from '../../api/tasks';
import { createLatestAnswerGate } from './latestAnswer';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { readSessionId } from './visualInputs';

/**
 * The session's task cards; each reload reads the session id afresh. Reloads may overlap: an
 * answer older than the one shown is dropped instead of bringing back an earlier state.
 */
export function useTaskBoard() {
  const [tasks, setTasks] = useState<TaskBoardCard[]>([]);
  const [gate] = useState(createLatestAnswerGate);
  const reloadTasks = useCallback(async () => {
    const ticket = gate.start();
    const answer = await listTaskExecutions(readSessionId());
    if (gate.accept(ticket)) setTasks(answer.items.map(toTaskBoardCard));
  }, [gate]);
  return { tasks, reloadTasks };
}
