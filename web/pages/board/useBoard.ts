import { useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, loadBoardData, type BoardData } from '../../api/board';
import { createLatestAnswerGate } from './latestAnswer';
import { keepIfSame } from './sameContent';

export const BOARD_POLL_INTERVAL_MS = 5000;

const LISTS = ['activity', 'agents', 'assignments', 'messages', 'decisions', 'failed'] as const;

/** `next` with every list of `shown` whose content is unchanged; `shown` itself when none changed. */
function mergeBoard(shown: BoardData, next: BoardData): BoardData {
  const merged: BoardData = { ...next };
  for (const list of LISTS) Object.assign(merged, { [list]: keepIfSame(shown[list], next[list]) });
  return LISTS.every((list) => merged[list] === shown[list]) ? shown : merged;
}

/**
 * The board of `pid`, loaded at once and every 5000 ms; a new `pid` or `refreshKey` reloads at
 * once and restarts the cadence. The previous data stay until the first new load answers; an
 * answer that changes nothing renders nothing.
 */
export function useBoard(pid: string | null | undefined, refreshKey: number): BoardData {
  const [data, setData] = useState<BoardData>(EMPTY_BOARD);
  const shown = useRef(data);

  useEffect(() => {
    const show = (board: BoardData) => {
      const merged = mergeBoard(shown.current, board);
      if (merged === shown.current) return;
      shown.current = merged;
      setData(merged);
    };
    if (!pid) {
      show(EMPTY_BOARD);
      return;
    }
    let active = true;
    // Answers of a superseded project or reload are dropped: their requests are cancelled.
    const superseded = new AbortController();
    // Loads may overlap: an answer older than the one shown would bring back stale lists.
    const gate = createLatestAnswerGate();
    const load = async () => {
      const ticket = gate.start();
      const board = await loadBoardData(pid, superseded.signal);
      if (active && gate.accept(ticket)) show(board);
    };
    void load();
    const timer = setInterval(() => void load(), BOARD_POLL_INTERVAL_MS);
    return () => {
      active = false;
      superseded.abort();
      clearInterval(timer);
    };
  }, [pid, refreshKey]);

  return data;
}
