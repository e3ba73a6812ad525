// What both administration consoles share: their data, loaded on mount and again after every
// successful action, and the notice every action ends with.
import { useCallback, useEffect, useState } from 'react';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { useTimedToast } from '../../kit/useTimedToast';

const NOTICE_MS = 3500;

/**
 * `fetchAll` asks for everything the console shows; the answers replace what is shown at once, and
 * until the first of them `loading` is true: the initial data are no answer of the platform.
 * Loads after overlapping actions may answer out of order: only the latest one is shown, and the
 * signal `fetchAll` is given cancels its requests once a later load begins or the console goes. Each notice
 * stays its full time, also when an older notice's timer runs out meanwhile.
 */
export function useAdminConsole<T>(fetchAll: (signal: AbortSignal) => Promise<T>, initial: T) {
  const [data, setData] = useState(initial);
  const [loading, setLoading] = useState(true);
  const { toast: message, show: showMessage } = useTimedToast(NOTICE_MS, { keepNewer: true });
  const beginLoad = useLatestLoad();

  const load = useCallback(async () => {
    const signal = beginLoad();
    const next = await fetchAll(signal);
    if (signal.aborted) return;
    setData(next);
    setLoading(false);
  }, [fetchAll, beginLoad]);

  useEffect(() => {
    void load();
  }, [load]);

  /** Shows the notice of an answer and loads again after a success. */
  const finish = useCallback(
    (ok: boolean, success: string, failure: string) => {
      showMessage(ok ? success : failure);
      if (ok) void load();
    },
    [showMessage, load],
  );

  return { data, loading, message, showMessage, finish };
}
