import { useCallback, useEffect, useRef, useState } from 'react';
import { listTaskExecutions, type TaskExecutionList } from '../../api/tasks';
import { createLatestReloads } from '../../kit/latestReloads';
import { onNextDraw } from './nextDraw';
import { perRecord } from './perRecord';
import { sameItems } from './sameItems';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { readSessionId } from './visualInputs';

export interface TaskBoard {
  tasks: TaskBoardCard[];
  /**
   * No load has listed the tasks yet and the latest answer failed: the board is empty for want of an
   * answer, not for want of tasks.
   */
  failed: boolean;
  /** No load has answered yet: the board is empty for now, not for want of tasks. */
  loading: boolean;
}

const NO_TASKS: TaskBoard = { tasks: [], failed: false, loading: true };

// A task the platform lists again unchanged keeps its card.
const cardOf = perRecord(toTaskBoardCard);

const noReload = () => {};

/**
 * The session's task cards; each reload reads the session id afresh. Reloads may overlap, and an
 * answer is shown unless a newer one is shown already; one that changes nothing renders nothing, and
 * a failed one, once a list has been shown, leaves it. Answers are drawn at the board's next drawing.
 * The reloads stop, and their requests are cancelled, when the page goes.
 */
export function useTaskBoard() {
  const [board, setBoard] = useState(NO_TASKS);
  const shown = useRef(board);
  const reload = useRef(noReload);

  useEffect(() => {
    const show = (answer: TaskExecutionList) => {
      const failed = answer.failed === true;
      const last = shown.current;
      const listed = !last.loading && !last.failed;
      if (failed && listed) return;
      const tasks = answer.items.map(cardOf);
      if (!last.loading && failed === last.failed && sameItems(tasks, last.tasks)) return;
      const next = { tasks, failed, loading: false };
      shown.current = next;
      onNextDraw(shown, () => setBoard(next));
    };
    const loads = createLatestReloads((signal) => listTaskExecutions(readSessionId(), signal), show);
    reload.current = loads.reload;
    return () => {
      reload.current = noReload;
      loads.stop();
    };
  }, []);

  const reloadTasks = useCallback(() => reload.current(), []);
  return { ...board, reloadTasks };
}
