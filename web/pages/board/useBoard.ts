import { useEffect, useState } from 'react';
import { EMPTY_BOARD, loadBoardData, type BoardData } from './boardClient';
import { createLatestAnswerGate } from './latestAnswer';

export const BOARD_POLL_INTERVAL_MS = 5000;

/**
 * The board of `pid`, loaded at once and every 5000 ms; a new `pid` or `refreshKey` reloads at
 * once and restarts the cadence. The previous data stay until the first new load answers.
 */
export function useBoard(pid: string | null | undefined, refreshKey: number): BoardData {
  const [data, setData] = useState<BoardData>(EMPTY_BOARD);

  useEffect(() => {
    if (!pid) {
      setData(EMPTY_BOARD);
      return;
    }
    let active = true;
    // Loads may overlap: an answer older than the one shown would bring back stale lists.
    const gate = createLatestAnswerGate();
    const load = async () => {
      const ticket = gate.start();
      const board = await loadBoardData(pid);
      if (active && gate.accept(ticket)) setData(board);
    };
    void load();
    const timer = setInterval(() => void load(), BOARD_POLL_INTERVAL_MS);
    return () => {
      active = false;
      clearInterval(timer);
    };
  }, [pid, refreshKey]);

  return data;
}
