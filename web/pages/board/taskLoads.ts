import { listTaskExecutions, type TaskExecutionList } from '../../api/tasks';
import { createLatestReloads, type LatestReloads } from '../../kit/latestReloads';
import { perRecord } from './perRecord';
import { sameItems } from './sameItems';
import { toTaskBoardCard, type TaskBoardCard } from './taskBoardCard';
import { readSessionId } from './visualInputs';

export interface TaskBoard {
  tasks: TaskBoardCard[];
  /**
   * The loads fail: the first did, before any listed the tasks, or several in a row since the last
   * that did (see `LASTING_FAILURE_LOADS`). The tasks last listed stay.
   */
  failed: boolean;
  /** No load has answered yet: the board is empty for now, not for want of tasks. */
  loading: boolean;
}

export const NO_TASKS: TaskBoard = { tasks: [], failed: false, loading: true };

// A task the platform lists again unchanged keeps its card.
const cardOf = perRecord(toTaskBoardCard);

/**
 * The session's task cards, from `NO_TASKS`: `draw` is given each new state. Each reload reads the
 * session id afresh and loads by the reload rule of `createLatestReloads`; an answer that changes
 * nothing draws nothing.
 */
export function createTaskLoads(draw: (board: TaskBoard) => void): LatestReloads {
  let shown = NO_TASKS;
  const update = (next: TaskBoard) => {
    if (!shown.loading && next.failed === shown.failed && sameItems(next.tasks, shown.tasks)) return;
    shown = next;
    draw(next);
  };
  return createLatestReloads<TaskExecutionList>({
    load: (signal) => listTaskExecutions(readSessionId(), signal),
    failed: (answer) => answer.failed === true,
    show: (answer) => update({ tasks: answer.items.map(cardOf), failed: false, loading: false }),
    fail: () => update({ tasks: shown.tasks, failed: true, loading: false }),
  });
}
