import { useCallback, useEffect, useRef, useState } from 'react';

export const TOAST_DURATION_MS = 2200;

/**
 * The workbench's toast line. Every toast starts its own timer, which clears whatever the line
 * shows when it fires.
 */
export function useToast() {
  const [toast, setToast] = useState('');
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const showToast = useCallback((text: string) => {
    setToast(text);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setToast('');
    }, TOAST_DURATION_MS);
    timers.current.add(timer);
  }, []);

  return { toast, showToast };
}
