import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A floating notice that clears itself: every `show` starts its own timer, which empties the text
 * `ms` later. Timers still pending when the page goes away are dropped.
 */
export function useTimedToast(ms: number) {
  const [toast, setToast] = useState('');
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, []);

  const show = useCallback(
    (text: string) => {
      setToast(text);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setToast('');
      }, ms);
      timers.current.add(timer);
    },
    [ms],
  );

  return { toast, show };
}
