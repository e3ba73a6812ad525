import { useCallback, useEffect, useState } from 'react';
import { useLatestLoad } from '../../kit/useRequestGuards';

/**
 * Loads on mount and whenever `load` is called. Only the latest load applies its answer, so a slow
 * earlier one never puts back older data, and `request` is given the signal that cancels its requests
 * once a later load begins or the page goes; a failed load keeps what is shown and sets `failed` until
 * a load succeeds. `request` must keep its identity (module functions or a stable callback).
 */
export function usePageLoad<T>(request: (signal: AbortSignal) => Promise<T>, apply: (answer: T) => void) {
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);
  const beginLoad = useLatestLoad();

  const load = useCallback(async () => {
    const signal = beginLoad();
    setLoading(true);
    let answered = false;
    try {
      const answer = await request(signal);
      answered = true;
      if (!signal.aborted) apply(answer);
    } catch {
      // The previous data stay; `failed` says so.
    }
    if (!signal.aborted) {
      setFailed(!answered);
      setLoading(false);
    }
  }, [beginLoad, request, apply]);

  useEffect(() => {
    void load();
  }, [load]);

  return { loading, failed, load };
}
