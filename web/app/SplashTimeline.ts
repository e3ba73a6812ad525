import { useCallback, useEffect, useRef, useState } from 'react';
import { SPLASH_DURATION_MS, SPLASH_PHASE_TIMES } from './SplashAnimation';

/** How long the fade-out lasts before the next screen is shown. */
export const SPLASH_LEAVE_MS = 420;

/**
 * The splash's phases (0, 1 at 1.7 s, 2 at 3.4 s) and its leaving: by itself at 5 s or at the
 * first request, then `onDone` once, 420 ms later. Every timer ends with the splash.
 */
export function useSplashTimeline(onDone: () => void) {
  const [phase, setPhase] = useState(0);
  const [leaving, setLeaving] = useState(false);
  const leavingRef = useRef(false);
  const doneTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const onDoneRef = useRef(onDone);
  useEffect(() => {
    onDoneRef.current = onDone;
  }, [onDone]);

  const leave = useCallback(() => {
    if (leavingRef.current) return;
    leavingRef.current = true;
    setLeaving(true);
    doneTimer.current = setTimeout(() => onDoneRef.current(), SPLASH_LEAVE_MS);
  }, []);

  useEffect(() => {
    const timers = [
      setTimeout(() => setPhase(1), SPLASH_PHASE_TIMES[0]),
      setTimeout(() => setPhase(2), SPLASH_PHASE_TIMES[1]),
      setTimeout(leave, SPLASH_DURATION_MS),
    ];
    return () => {
      timers.forEach(clearTimeout);
      clearTimeout(doneTimer.current);
    };
  }, [leave]);

  return { phase, leaving, leave };
}
