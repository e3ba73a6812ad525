import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A notice that clears itself `lifetimeMs` after it was set. Every notice starts its own timer, so
 * an older timer may clear a newer notice early; the timers stop when the page goes.
 */
export function useTransientMessage(lifetimeMs: number): [string, (text: string) => void] {
  const [message, setMessage] = useState('');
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
      setMessage(text);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setMessage('');
      }, lifetimeMs);
      timers.current.add(timer);
    },
    [lifetimeMs],
  );
  return [message, show];
}
