import { useCallback, useEffect, useRef, useState } from 'react';
import { createLatestAnswerGate } from '../lib/latestAnswer';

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
 * For loads whose answer replaces what is shown: `begin()` at the start of a load answers a check
 * that stays true only while this load is the latest one and the component is mounted, so a slow
 * answer for an earlier id never overwrites a newer one.
 */
export function useLatestLoad() {
  const [gate] = useState(createLatestAnswerGate);
  // unmounting starts a load of no one's: every load begun before is then stale
  useEffect(() => () => void gate.start(), [gate]);
  return useCallback(() => {
    const ticket = gate.start();
    return () => gate.isLatest(ticket);
  }, [gate]);
}
