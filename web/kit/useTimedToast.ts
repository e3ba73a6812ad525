import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A floating notice that clears itself: every `show` starts its own timer, which empties the text
 * `ms` later, whatever shows by then. With `keepNewer` a timer clears only its own notice, so a
 * newer notice stays its full time. Timers still pending when the page goes away are dropped.
 */
export function useTimedToast(ms: number, { keepNewer = false } = {}) {
  const [toast, setToast] = useState('');
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const latest = useRef(0);

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, []);

  const show = useCallback(
    (text: string) => {
      const mine = ++latest.current;
      setToast(text);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        if (!keepNewer || latest.current === mine) setToast('');
      }, ms);
      timers.current.add(timer);
    },
    [ms, keepNewer],
  );

  return { toast, show };
}
