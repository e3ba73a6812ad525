import { useCallback, useEffect, useRef, useState } from 'react';
import { onNextDraw } from './nextDraw';
import { createTaskLoads, NO_TASKS } from './taskLoads';

const noReload = () => {};

/**
 * The session's task cards (see `createTaskLoads`). Answers are drawn at the board's next drawing.
 * The reloads stop, and their requests are cancelled, when the page goes.
 */
export function useTaskBoard() {
  const [board, setBoard] = useState(NO_TASKS);
  // where its drawing waits for the board's next one
  const slot = useRef({});
  const reload = useRef(noReload);

  useEffect(() => {
    const loads = createTaskLoads((next) => onNextDraw(slot, () => setBoard(next)));
    reload.current = loads.reload;
    return () => {
      reload.current = noReload;
      loads.stop();
    };
  }, []);

  const reloadTasks = useCallback(() => reload.current(), []);
  return { ...board, reloadTasks };
}
