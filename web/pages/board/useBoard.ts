import { useCallback, useEffect, useRef, useState } from 'react';
import { EMPTY_BOARD, LIST_NAMES, loadBoardData, type BoardData, type BoardListName } from '../../api/board';
import { createLatestReloads } from '../../kit/latestReloads';
import { onNextDraw } from './nextDraw';
import { sameItems } from './sameItems';

export const BOARD_POLL_INTERVAL_MS = 5000;

/**
 * The activity, which the trail draws, loads apart from the other lists: each part is shown as it
 * answers, so a slow or missing answer of one of the others never holds the trail back. Up to three
 * activity loads run at once, so that a slow answer is soon overtaken by a later one; the other
 * lists, four requests a load, load one at a time, so that the six requests to the platform that run
 * at once are not all theirs.
 */
const LOAD_PARTS: readonly { names: readonly BoardListName[]; inFlight: number }[] = [
  { names: ['activity'], inFlight: 3 },
  { names: LIST_NAMES.filter((list) => list !== 'activity'), inFlight: 1 },
];

/**
 * `shown` with the lists `names` of `next`, except those that hold the same records and those in
 * `kept` whose load failed, which stay as `shown` has them; `shown` itself when none changed. The
 * API layer hands over the same record for an item the platform repeats, so comparing the records'
 * identities is enough.
 */
function mergeBoard(
  shown: BoardData,
  next: BoardData,
  names: readonly BoardListName[],
  kept: ReadonlySet<BoardListName>,
): BoardData {
  const keptFailed = (list: BoardListName) => kept.has(list) && next.failed.includes(list);
  const failedNow = (list: BoardListName) =>
    names.includes(list) ? next.failed.includes(list) && !kept.has(list) : shown.failed.includes(list);
  const failed = LIST_NAMES.filter(failedNow);
  const merged: BoardData = { ...shown, failed: sameItems(shown.failed, failed) ? shown.failed : failed };
  for (const list of names)
    if (!keptFailed(list) && !sameItems<unknown>(shown[list], next[list]))
      Object.assign(merged, { [list]: next[list] });
  return merged.failed === shown.failed && LIST_NAMES.every((list) => merged[list] === shown[list])
    ? shown
    : merged;
}

const noReload = () => {};

/**
 * The board of `pid`, loaded at once and every 5000 ms; `reloadBoard` reloads at once and restarts
 * the cadence. The activity and the other lists load as two parts, each shown as it answers. Loads of
 * a part may overlap, and none is cancelled because a newer one starts; once an answer of a part is
 * shown, the loads of that part sent before it are cancelled. The previous data stay until a new load answers (another project's
 * never: the board empties when the project changes); a list whose load fails once the project's
 * list has answered keeps what it shows, so a failure never brings back an older state (an empty
 * activity list would bring back the trail of the stream's events, and the next answer would be
 * older than those). An answer that changes nothing renders nothing, and answers are drawn at the
 * board's next drawing together with what else changed meanwhile.
 */
export function useBoard(pid: string | null | undefined): { board: BoardData; reloadBoard: () => void } {
  const [board, setBoard] = useState<BoardData>(EMPTY_BOARD);
  const shown = useRef(board);
  const reload = useRef(noReload);

  useEffect(() => {
    let active = true;
    // The lists of this project that have answered.
    const answered = new Set<BoardListName>();
    const draw = (merged: BoardData) => {
      if (merged === shown.current) return;
      shown.current = merged;
      onNextDraw(shown, () => active && setBoard(merged));
    };
    const show = (next: BoardData, names: readonly BoardListName[]) => {
      const merged = mergeBoard(shown.current, next, names, answered);
      for (const list of names) if (!next.failed.includes(list)) answered.add(list);
      draw(merged);
    };
    // The parts answer one by one: another project's lists never show beside this one's.
    draw(mergeBoard(shown.current, EMPTY_BOARD, LIST_NAMES, answered));
    if (!pid) {
      return () => {
        active = false;
      };
    }
    // Stopped, with the requests still under way cancelled, once the page or the project goes.
    const parts = LOAD_PARTS.map(({ names, inFlight }) =>
      createLatestReloads(
        (signal) => loadBoardData(pid, signal, names),
        (next) => show(next, names),
        inFlight,
      ),
    );
    const reloadAll = () => parts.forEach((loads) => loads.reload());
    let timer: ReturnType<typeof setInterval> | undefined;
    reload.current = () => {
      clearInterval(timer);
      reloadAll();
      timer = setInterval(reloadAll, BOARD_POLL_INTERVAL_MS);
    };
    reload.current();
    return () => {
      active = false;
      reload.current = noReload;
      parts.forEach((loads) => loads.stop());
      clearInterval(timer);
    };
  }, [pid]);

  const reloadBoard = useCallback(() => reload.current(), []);
  return { board, reloadBoard };
}
