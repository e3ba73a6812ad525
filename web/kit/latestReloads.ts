// Reloads that events ask for faster than the platform answers them. No load is cancelled because a
// newer one started: each answer is shown when it comes, so slow answers still bring the page forward
// during a burst. Once an answer is shown, the loads started before it can show nothing more: they
// are cancelled and give up their places, so every answer that comes is newer than those shown. At
// most `maxInFlight` loads of a list are under way at once; a reload asked for meanwhile waits and is
// sent as soon as a place is free, and only the newest of those waiting is sent, since it answers
// what they all would. A load that gives up its place unanswered may be sent again on its own (see
// `PLACE_HELD_MAX_MS`).

/**
 * Two by default, so that one slow answer does not hold the list up; more would only queue behind
 * the six requests to the platform that run at once. Unbounded, a burst of events piles its reloads
 * up in that queue, and the last one, which brings the final state, waits behind thousands of older
 * ones. The board sets its own for each of its parts.
 */
const LOADS_IN_FLIGHT = 2;

/**
 * A load still unanswered after this long (at first: see `PLACE_HELD_MAX_MS`) gives up its place
 * and is cancelled: a request the platform never answers must not stop the list for good, nor hold
 * one of the browser's connections to the platform. As long as the board's cadence, so that, as
 * there, a load slower than that does not keep the next one from starting.
 */
export const PLACE_HELD_MS = 5000;

/**
 * A load that gave up with no answer come since it started is sent again if no other load is under
 * way, given twice the time, up to this: the list never waits for good on a lost request, and a
 * platform slower than `PLACE_HELD_MS` is still heard. An answer brings the time back. No more, so
 * that once a platform that stopped answering answers again, the loads sent while it did not, which
 * never will answer, hold their places no longer than this.
 */
export const PLACE_HELD_MAX_MS = 20_000;

export interface LatestReloads {
  /** Loads now, or as soon as fewer than `maxInFlight` loads are under way. */
  reload: () => void;
  /** From now on nothing is sent and no answer is shown; the loads under way are cancelled. */
  stop: () => void;
}

/**
 * `load` is given the signal that cancels its requests: once the load has held its place for its
 * time, once a newer answer is shown, or when the reloads stop. A cancelled load's answer is never
 * shown.
 */
export function createLatestReloads<T>(
  load: (signal: AbortSignal) => Promise<T>,
  show: (answer: T) => void,
  maxInFlight = LOADS_IN_FLIGHT,
): LatestReloads {
  /** How to cancel each load under way, by its ticket: loads are numbered as they are sent. */
  const underWay = new Map<number, () => void>();
  let sent = 0;
  let waiting = false;
  let stopped = false;
  /** How many answers have been shown, and how long the next load may hold its place. */
  let answers = 0;
  let heldMs = PLACE_HELD_MS;

  const send = () => {
    const request = new AbortController();
    const ticket = ++sent;
    const answersBefore = answers;
    const free = () => {
      if (!underWay.delete(ticket) || stopped || !waiting) return;
      waiting = false;
      send();
    };
    const cancel = () => {
      clearTimeout(held);
      request.abort();
      free();
    };
    const giveUp = () => {
      if (answers === answersBefore) {
        heldMs = Math.min(2 * heldMs, PLACE_HELD_MAX_MS);
        if (underWay.size === 1) waiting = true;
      }
      cancel();
    };
    const held = setTimeout(giveUp, heldMs);
    underWay.set(ticket, cancel);
    const settle = (answer?: { value: T }) => {
      clearTimeout(held);
      if (answer === undefined || request.signal.aborted) return free();
      answers += 1;
      heldMs = PLACE_HELD_MS;
      try {
        show(answer.value);
      } finally {
        for (const [earlier, cancelEarlier] of [...underWay]) if (earlier < ticket) cancelEarlier();
        free();
      }
    };
    load(request.signal).then(
      (value) => settle({ value }),
      () => settle(),
    );
  };

  return {
    reload() {
      if (stopped) return;
      if (underWay.size < maxInFlight) send();
      else waiting = true;
    },
    stop() {
      stopped = true;
      for (const cancel of [...underWay.values()]) cancel();
    },
  };
}
