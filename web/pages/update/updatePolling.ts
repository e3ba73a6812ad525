import type { UpdateCheckAnswer } from './updateClient';

export const UPDATE_FIRST_CHECK_DELAY_MS = 20_000;
export const UPDATE_POLL_INTERVAL_MS = 5 * 60 * 1000;

export interface FoundUpdate {
  version: string;
  notes: string;
}

/**
 * Checks 20 s after the start and every 5 minutes counted from the start; reports each version
 * once per run. Answers the stop function, after which late answers are dropped.
 */
export function startUpdatePolling(
  check: () => Promise<UpdateCheckAnswer>,
  onFound: (update: FoundUpdate) => void,
): () => void {
  let stopped = false;
  let lastReported = '';

  const tick = () => {
    if (stopped) return;
    check().then(
      (answer) => {
        if (stopped || answer?.available !== true) return;
        const version = answer.version ?? '';
        if (!version || version === lastReported) return;
        lastReported = version;
        onFound({ version, notes: answer.notes ?? '' });
      },
      () => {
        // A failed check is retried at the next tick.
      },
    );
  };

  const first = setTimeout(tick, UPDATE_FIRST_CHECK_DELAY_MS);
  const repeat = setInterval(tick, UPDATE_POLL_INTERVAL_MS);
  return () => {
    stopped = true;
    clearTimeout(first);
    clearInterval(repeat);
  };
}
