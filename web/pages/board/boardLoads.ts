import { EMPTY_BOARD, LIST_NAMES, loadBoardData, type BoardData, type BoardListName } from '../../api/board';
import { createLatestReloads } from '../../kit/latestReloads';
import { sameItems } from './sameItems';

export const BOARD_POLL_INTERVAL_MS = 5000;

/**
 * Each list loads on its own and is shown as it answers, so a slow or missing answer of one never
 * holds the others back. Up to three activity loads run at once, so that a slow answer of the list
 * the trail draws is soon overtaken by a later one; each of the other lists loads one at a time, so
 * that the six requests to the platform that run at once are not all theirs.
 */
const LOADS_IN_FLIGHT: Readonly<Record<BoardListName, number>> = {
  activity: 3,
  agents: 1,
  assignments: 1,
  messages: 1,
  decisions: 1,
};

/**
 * `shown` with the list `name` holding `items` and said failed or not; `shown` itself when neither
 * changed. The API layer hands over the same record for an item the platform repeats, so comparing
 * the records' identities is enough.
 */
function withList<Name extends BoardListName>(
  shown: BoardData,
  name: Name,
  items: BoardData[Name],
  failed: boolean,
): BoardData {
  const sameList = sameItems<unknown>(shown[name], items);
  if (sameList && shown.failed.includes(name) === failed) return shown;
  const others = shown.failed.filter((list) => list !== name);
  return {
    ...shown,
    [name]: sameList ? shown[name] : items,
    failed: failed ? LIST_NAMES.filter((list) => list === name || others.includes(list)) : others,
  };
}

export interface BoardLoads {
  /** Reloads every list at once and restarts the cadence from now. */
  reload: () => void;
  /** Nothing more is sent or drawn; the requests under way are cancelled. */
  stop: () => void;
}

/**
 * The board of `pid`, from the empty board: `draw` is given each new state. Every `reload` loads
 * each list, then every 5000 ms, by the reload rule of `createLatestReloads`. A good answer replaces
 * its list; a failure keeps the list as shown and is said (see `LASTING_FAILURE_LOADS`), so a
 * failure never brings back an older state (an empty activity would bring back the trail of the
 * stream's events, and the next answer would be older than those). An answer that changes nothing
 * draws nothing.
 */
export function createBoardLoads(pid: string, draw: (board: BoardData) => void): BoardLoads {
  let shown = EMPTY_BOARD;
  const update = (next: BoardData) => {
    if (next === shown) return;
    shown = next;
    draw(next);
  };
  const lists = LIST_NAMES.map((name) =>
    createLatestReloads<BoardData>({
      load: (signal) => loadBoardData(pid, signal, [name]),
      failed: (answer) => answer.failed.includes(name),
      show: (answer) => update(withList(shown, name, answer[name], false)),
      fail: () => update(withList(shown, name, shown[name], true)),
      inFlight: LOADS_IN_FLIGHT[name],
    }),
  );
  const reloadAll = () => lists.forEach((list) => list.reload());
  let cadence: ReturnType<typeof setInterval> | undefined;
  return {
    reload() {
      clearInterval(cadence);
      reloadAll();
      cadence = setInterval(reloadAll, BOARD_POLL_INTERVAL_MS);
    },
    stop() {
      clearInterval(cadence);
      lists.forEach((list) => list.stop());
    },
  };
}
