import { useCallback, useEffect, useState } from 'react';
import { useLatestLoad } from '../../frame/useRequestGuards';

/**
 * Loads on mount and whenever `load` is called. Only the latest load applies its answer, so a slow
 * earlier one never puts back older data; a failed load keeps what is shown and sets `failed` until
 * a load succeeds. `request` must keep its identity (module functions or a stable callback).
 */
export function usePageLoad<T>(request: () => Promise<T>, apply: (answer: T) => void) {
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);
  const beginLoad = useLatestLoad();

  const load = useCallback(async () => {
    const isLatest = beginLoad();
    setLoading(true);
    let answered = false;
    try {
      const answer = await request();
      answered = true;
      if (isLatest()) apply(answer);
    } catch {
      // The previous data stay; `failed` says so.
    }
    if (isLatest()) {
      setFailed(!answered);
      setLoading(false);
    }
  }, [beginLoad, request, apply]);

  useEffect(() => {
    void load();
  }, [load]);

  return { loading, failed, load };
}
