import { useCallback, useEffect, useState } from 'react';
import { useLatestLoad } from '../../frame/useRequestGuards';

/**
 * Loads on mount and whenever `load` is called. Only the latest load applies its answer, so a slow
 * earlier one never puts back older data; a failed load keeps what is shown, silently. `fetch`
 * must keep its identity (module functions or a stable callback).
 */
export function usePageLoad<T>(fetch: () => Promise<T>, apply: (answer: T) => void) {
  const [loading, setLoading] = useState(true);
  const beginLoad = useLatestLoad();

  const load = useCallback(async () => {
    const isLatest = beginLoad();
    setLoading(true);
    try {
      const answer = await fetch();
      if (isLatest()) apply(answer);
    } catch {
      // The previous data stay.
    }
    if (isLatest()) setLoading(false);
  }, [beginLoad, fetch, apply]);

  useEffect(() => {
    void load();
  }, [load]);

  return { loading, load };
}
