import { useCallback, useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, loadBoardData, type BoardData, type BoardListName } from '../../api/board';
import { createLatestReloads } from '../../kit/latestReloads';
import { onNextDraw } from './nextDraw';
import { sameItems } from './sameItems';

export const BOARD_POLL_INTERVAL_MS = 5000;

const LISTS: readonly BoardListName[] = ['activity', 'agents', 'assignments', 'messages', 'decisions'];

/**
 * `next` with every list of `shown` that holds the same records, and with every list in `kept`
 * whose load failed as `shown` has it; `shown` itself when none changed. The API layer hands over
 * the same record for an item the platform repeats, so comparing the records' identities is enough.
 */
function mergeBoard(shown: BoardData, next: BoardData, kept: ReadonlySet<BoardListName>): BoardData {
  const keptFailed = (list: BoardListName) => kept.has(list) && next.failed.includes(list);
  const failed = next.failed.filter((list) => !keptFailed(list));
  const merged: BoardData = { ...next, failed: sameItems(shown.failed, failed) ? shown.failed : failed };
  for (const list of LISTS)
    if (keptFailed(list) || sameItems<unknown>(shown[list], next[list]))
      Object.assign(merged, { [list]: shown[list] });
  return merged.failed === shown.failed && LISTS.every((list) => merged[list] === shown[list])
    ? shown
    : merged;
}

const noReload = () => {};

/**
 * The board of `pid`, loaded at once and every 5000 ms; `reloadBoard` reloads at once and restarts
 * the cadence. Loads may overlap, and none is cancelled for a newer one: each answer is shown unless
 * a newer one is shown already. The previous data stay until a new load answers; a list whose load
 * fails once the project's list has answered keeps what it shows, so a failure never brings back an
 * older state (an empty activity list would bring back the trail of the stream's events, and the
 * next answer would be older than those). An answer that changes nothing renders nothing, and
 * answers are drawn at the board's next drawing together with what else changed meanwhile.
 */
export function useBoard(pid: string | null | undefined): { board: BoardData; reloadBoard: () => void } {
  const [board, setBoard] = useState<BoardData>(EMPTY_BOARD);
  const shown = useRef(board);
  const reload = useRef(noReload);

  useEffect(() => {
    let active = true;
    // The lists of this project that have answered.
    const answered = new Set<BoardListName>();
    const show = (next: BoardData) => {
      const merged = mergeBoard(shown.current, next, answered);
      for (const list of LISTS) if (!next.failed.includes(list)) answered.add(list);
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
    // Stopped, with the requests still under way cancelled, once the page or the project goes.
    const loads = createLatestReloads((signal) => loadBoardData(pid, signal), show);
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
      clearInterval(timer);
    };
  }, [pid]);

  const reloadBoard = useCallback(() => reload.current(), []);
  return { board, reloadBoard };
}
