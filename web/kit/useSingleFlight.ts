import { useCallback, useLayoutEffect, useRef, useState } from 'react';

/**
 * Wraps an asynchronous action so that a second call while the first is still running is ignored
 * (a double click sends one request). `busy` is for disabling the control meanwhile. `run` stays the
 * same function for the component's life and calls the action of the latest render, so that rows
 * handed it as a property need not draw again when the page around them does.
 */
export function useSingleFlight<A extends unknown[]>(action: (...args: A) => Promise<unknown>) {
  const running = useRef(false);
  const latest = useRef(action);
  useLayoutEffect(() => {
    latest.current = action;
  });
  const [busy, setBusy] = useState(false);
  const run = useCallback(async (...args: A) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await latest.current(...args);
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { run, busy };
}
