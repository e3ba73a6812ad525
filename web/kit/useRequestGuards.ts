import { useCallback, useEffect, useRef } from 'react';

/** True from mounting to unmounting (also across the strict mode's trial unmount and remount). */
export function useMounted() {
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return mounted;
}

/**
 * For loads whose answer replaces what is shown. `begin()` at the start of a load answers the load's
 * AbortSignal, aborted as soon as its answer can no longer show: when a later load begins, when the
 * component unmounts, or at once for a load begun after it has unmounted. The load hands the signal
 * to its requests, which are then cancelled, and shows its answer only while the signal is not
 * aborted, so a slow answer for an earlier id never overwrites a newer one.
 */
export function useLatestLoad() {
  const latest = useRef<AbortController | null>(null);
  const gone = useRef(false);
  useEffect(() => {
    gone.current = false;
    return () => {
      gone.current = true;
      latest.current?.abort();
    };
  }, []);
  return useCallback(() => {
    latest.current?.abort();
    const load = new AbortController();
    latest.current = load;
    if (gone.current) load.abort();
    return load.signal;
  }, []);
}
