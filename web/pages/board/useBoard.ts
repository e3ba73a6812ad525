import { useCallback, useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, loadBoardData, type BoardData, type BoardListName } from '../../api/board';
import { createLatestAnswerGate } from '../../lib/latestAnswer';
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
 * the cadence, dropping the answers of loads it supersedes. The previous data stay until the first
 * new load answers; an answer that changes nothing renders nothing, and answers are drawn at the
 * board's next drawing together with what else changed meanwhile.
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
    // Loads may overlap: an answer older than the one shown would bring back stale lists.
    const gate = createLatestAnswerGate();
    // The loads since the last reload; the next reload cancels their requests.
    let current = new AbortController();
    let timer: ReturnType<typeof setInterval> | undefined;
    const load = (superseded: AbortSignal) => {
      const ticket = gate.start();
      void loadBoardData(pid, superseded).then((next) => {
        if (active && !superseded.aborted && gate.accept(ticket)) show(next);
      });
    };
    reload.current = () => {
      current.abort();
      clearInterval(timer);
      current = new AbortController();
      const { signal } = current;
      load(signal);
      timer = setInterval(() => load(signal), BOARD_POLL_INTERVAL_MS);
    };
    reload.current();
    return () => {
      active = false;
      reload.current = noReload;
      current.abort();
      clearInterval(timer);
    };
  }, [pid]);

  const reloadBoard = useCallback(() => reload.current(), []);
  return { board, reloadBoard };
}
