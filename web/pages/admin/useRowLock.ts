// Actions on the rows of a console's tables, locked per row: while one row's request runs, a second
// click on that row is ignored (a double click sends one request), and every other row stays free.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';

export type RunLocked = (key: string, task: () => Promise<unknown>) => Promise<void>;

/** `busy` holds the keys of the rows whose action runs, for disabling their buttons meanwhile. */
export function useRowLock() {
  const running = useRef(new Set<string>());
  const [busy, setBusy] = useState<ReadonlySet<string>>(() => new Set());
  const run: RunLocked = useCallback(async (key, task) => {
    if (running.current.has(key)) return;
    running.current.add(key);
    setBusy(new Set(running.current));
    try {
      await task();
    } finally {
      running.current.delete(key);
      setBusy(new Set(running.current));
    }
  }, []);
  return { busy, run };
}

/**
 * A row action under the console's row lock. The function answered stays the same for the
 * component's life and calls the action of the latest render, so that memoised rows handed it need
 * not draw again. `rowKey` must be stable too (a module-level function).
 */
export function useRowAction<R, A extends unknown[]>(
  run: RunLocked,
  rowKey: (row: R) => string,
  action: (row: R, ...args: A) => Promise<unknown>,
) {
  const latest = useRef(action);
  useLayoutEffect(() => {
    latest.current = action;
  });
  return useCallback(
    (row: R, ...args: A) => run(rowKey(row), () => latest.current(row, ...args)),
    [run, rowKey],
  );
}
