import { useCallback, useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, loadBoardData, type BoardData, type BoardListName } from '../../api/board';
import { createLatestReloads } from '../../kit/latestReloads';
import { onNextDraw } from './nextDraw';
import { sameItems } from './sameItems';

export const BOARD_POLL_INTERVAL_MS = 5000;

const LISTS: readonly BoardListName[] = ['activity', 'agents', 'assignments', 'messages', 'decisions'];

/**
 * `next` with every list of `shown` that holds the same records; `shown` itself when none changed.
 * The API layer hands over the same record for an item the platform repeats, so comparing the
 * records' identities is enough.
 */
function mergeBoard(shown: BoardData, next: BoardData): BoardData {
  const merged: BoardData = {
    ...next,
    failed: sameItems(shown.failed, next.failed) ? shown.failed : next.failed,
  };
  for (const list of LISTS)
    if (sameItems<unknown>(shown[list], next[list])) Object.assign(merged, { [list]: shown[list] });
  return merged.failed === shown.failed && LISTS.every((list) => merged[list] === shown[list])
    ? shown
    : merged;
}

const noReload = () => {};

/**
 * The board of `pid`, loaded at once and every 5000 ms; `reloadBoard` reloads at once and restarts
 * the cadence. Loads may overlap, and none is cancelled for a newer one: each answer is shown unless
 * a newer one is shown already. The previous data stay until a new load answers; an answer that
 * changes nothing renders nothing, and answers are drawn at the board's next drawing together with
 * what else changed meanwhile.
 */
export function useBoard(pid: string | null | undefined): { board: BoardData; reloadBoard: () => void } {
  const [board, setBoard] = useState<BoardData>(EMPTY_BOARD);
  const shown = useRef(board);
  const reload = useRef(noReload);

  useEffect(() => {
    let active = true;
    const show = (next: BoardData) => {
      const merged = mergeBoard(shown.current, next);
      if (merged === shown.current) return;
      shown.current = merged;
      onNextDraw(shown, () => active && setBoard(merged));
    };
    if (!pid) {
      show(EMPTY_BOARD);
      return () => {
        active = false;
      };
    }
    // Cancels the requests still under way once the page or the project goes.
    const leaving = new AbortController();
    const loads = createLatestReloads(() => loadBoardData(pid, leaving.signal), show);
    let timer: ReturnType<typeof setInterval> | undefined;
    reload.current = () => {
      clearInterval(timer);
      loads.reload();
      timer = setInterval(loads.reload, BOARD_POLL_INTERVAL_MS);
    };
    reload.current();
    return () => {
      active = false;
      reload.current = noReload;
      loads.stop();
      leaving.abort();
      clearInterval(timer);
    };
  }, [pid]);

  const reloadBoard = useCallback(() => reload.current(), []);
  return { board, reloadBoard };
}
