import { useCallback, useRef, useState } from 'react';
import { listTaskExecutions } from '../../api/tasks';
import { createLatestAnswerGate } from './latestAnswer';
import { sameContent } from './sameContent';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { readSessionId } from './visualInputs';

/**
 * The session's task cards; each reload reads the session id afresh. Reloads may overlap: an
 * answer older than the one shown is dropped instead of bringing back an earlier state, and one
 * that changes nothing renders nothing.
 */
export function useTaskBoard() {
  const [tasks, setTasks] = useState<TaskBoardCard[]>([]);
  const shown = useRef(tasks);
  const [gate] = useState(createLatestAnswerGate);
  const reloadTasks = useCallback(async () => {
    const ticket = gate.start();
    const answer = await listTaskExecutions(readSessionId());
    if (!gate.accept(ticket)) return;
    const next = answer.items.map(toTaskBoardCard);
    if (sameContent(shown.current, next)) return;
    shown.current = next;
    setTasks(next);
  }, [gate]);
  return { tasks, reloadTasks };
}
