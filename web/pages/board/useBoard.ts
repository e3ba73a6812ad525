import { useCallback, useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, type BoardData } from '../../api/board';
import { createBoardLoads } from './boardLoads';
import { onNextDraw } from './nextDraw';

export { BOARD_POLL_INTERVAL_MS } from './boardLoads';

const noReload = () => {};

/**
 * The board of `pid`, loaded at once and every 5000 ms; `reloadBoard` reloads at once and restarts
 * the cadence (see `createBoardLoads`). The board empties when the project changes, never showing
 * another project's lists beside the new one's; its loads stop, their requests cancelled, when the
 * project or the page goes. Answers are drawn at the board's next drawing together with what else
 * changed meanwhile.
 */
export function useBoard(pid: string | null | undefined): { board: BoardData; reloadBoard: () => void } {
  const [board, setBoard] = useState<BoardData>(EMPTY_BOARD);
  const shown = useRef(board);
  const reload = useRef(noReload);

  useEffect(() => {
    let active = true;
    const draw = (next: BoardData) => {
      shown.current = next;
      onNextDraw(shown, () => active && setBoard(next));
    };
    if (shown.current !== EMPTY_BOARD) draw(EMPTY_BOARD);
    const loads = pid ? createBoardLoads(pid, draw) : null;
    reload.current = loads ? loads.reload : noReload;
    loads?.reload();
    return () => {
      active = false;
      reload.current = noReload;
      loads?.stop();
    };
  }, [pid]);

  const reloadBoard = useCallback(() => reload.current(), []);
  return { board, reloadBoard };
}
