import { useEffect, useRef, useState } from 'react';
import { AUTO_JUMP_DELAY_MS } from './autoJump';

const START_COUNT = Math.ceil(AUTO_JUMP_DELAY_MS / 1000);

/**
 * While armed, counts down from 3 once a second and calls `jump` after the delay; disarming,
 * leaving the condition or the page stops both timers.
 */
export function useAutoJump(armed: boolean, jump: () => void): number {
  const [countdown, setCountdown] = useState(START_COUNT);
  const latestJump = useRef(jump);
  latestJump.current = jump;

  useEffect(() => {
    if (!armed) return;
    setCountdown(START_COUNT);
    const tick = setInterval(() => setCountdown((count) => Math.max(0, count - 1)), 1000);
    const timer = setTimeout(() => latestJump.current(), AUTO_JUMP_DELAY_MS);
    return () => {
      clearInterval(tick);
      clearTimeout(timer);
    };
  }, [armed]);

  return countdown;
}
