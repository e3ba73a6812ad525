import { useCallback, useRef, useState } from 'react';

/**
 * Wraps an asynchronous action so that a second call while the first is still running is ignored
 * (a double click sends one request). `busy` is for disabling the control meanwhile.
 */
export function useSingleFlight<A extends unknown[]>(action: (...args: A) => Promise<unknown>) {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = useCallback(
    async (...args: A) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      try {
        await action(...args);
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [action],
  );
  return { run, busy };
}
