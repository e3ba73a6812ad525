// Reloads of one list that events ask for faster than the platform answers them. Each promise holds
// at once, whatever the platform does with the requests:
// - order: once an answer is shown, the loads sent before it can show nothing more; they are
//   cancelled and give up their places, so every answer that comes later is newer;
// - late answers show: a load is cancelled only for that, when the reloads stop, or once it has held
//   its place longer than the platform has lately taken to answer (see `PLACE_HELD_MS`);
// - the final state: a reload asked for is answered only by a good answer of a load sent after it
//   was asked; a load that fails or gives up does not answer it, so it is sent again until one does;
// - bounded: at most `inFlight` loads of the list are under way, a reload asked for meanwhile waits
//   for a place (only the newest of those waiting is sent, since it answers what they all would),
//   and a list that keeps failing is asked again ever more slowly (see `RETRY_PAUSE_MS`);
// - a lasting failure is said (see `LASTING_FAILURE_LOADS`).

/**
 * Two by default, so that one slow answer does not hold the list up; more would only queue behind
 * the six requests to the platform that run at once. Unbounded, a burst of events piles its reloads
 * up in that queue, and the last one, which brings the final state, waits behind thousands of older
 * ones. The board sets its own for each of its lists.
 */
const LOADS_IN_FLIGHT = 2;

/**
 * How long a load may hold its place at first. A load still unanswered after its time gives up its
 * place and is cancelled, so that a request the platform never answers neither stops the list for
 * good nor holds one of the browser's connections to the platform; it is sent again when it was the
 * one to answer the reloads asked for. Each load that gives up unanswered gives the next twice its
 * own time, up to `PLACE_HELD_MAX_MS`, so that a platform slower than this is still heard; an answer
 * sets it to twice the time the answer took, within those bounds, so that a platform that answers
 * every request in 6 s is not cut off a second before each answer.
 */
export const PLACE_HELD_MS = 5000;

/**
 * The longest a load holds its place: once a platform that stopped answering answers again, the
 * loads sent while it did not, which never will answer, are replaced within this.
 */
export const PLACE_HELD_MAX_MS = 60_000;

/**
 * A load that failed is sent again after a pause of this long, which doubles while loads keep
 * failing, up to `RETRY_PAUSE_MAX_MS`, and starts again after a good answer: a platform that is down
 * gets no storm of requests. Reloads asked for meanwhile are sent at once, as they always are.
 */
export const RETRY_PAUSE_MS = 1000;
export const RETRY_PAUSE_MAX_MS = 60_000;

/**
 * How many loads in a row must fail or give up unanswered before a list that has shown an answer
 * says so: a single failure shows nothing new, an outage is said. In a row means each sent after the
 * one before had failed: loads under way side by side that give up together are one silence. A list
 * that has shown nothing yet says each failed answer (a load that only gives up says nothing: the
 * list is still loading).
 */
export const LASTING_FAILURE_LOADS = 3;

export interface ReloadedList<T> {
  /** Loads the list; cancelled by `signal`. A load that rejects failed. */
  load: (signal: AbortSignal) => Promise<T>;
  /** Shows a good answer, newer than any shown before. */
  show: (answer: T) => void;
  /** Whether an answer tells of a failed load; none does unless this says so. */
  failed?: (answer: T) => boolean;
  /**
   * Says the list failed, with the failed answer when there is one: at each failed answer while no
   * answer has been shown, and from the `LASTING_FAILURE_LOADS`th failure in a row after one has. It
   * stands until the next `show`.
   */
  fail?: (answer?: T) => void;
  /** How many loads may be under way at once. */
  inFlight?: number;
}

export interface LatestReloads {
  /** Loads now, or as soon as a place is free. */
  reload: () => void;
  /** From now on nothing is sent and no answer is shown; the loads under way are cancelled. */
  stop: () => void;
}

const within = (ms: number, least: number, most: number) => Math.min(most, Math.max(least, ms));

export function createLatestReloads<T>({
  load,
  show,
  failed = () => false,
  fail = () => {},
  inFlight = LOADS_IN_FLIGHT,
}: ReloadedList<T>): LatestReloads {
  /** How to cancel each load under way, by its ticket: loads are numbered as they are sent. */
  const underWay = new Map<number, () => void>();
  let sent = 0;
  /** The first ticket whose good answer answers every reload asked for so far (0: none asked). */
  let wanted = 0;
  /** The ticket of the newest answer shown (0: none). */
  let shownTicket = 0;
  let stopped = false;
  let heldMs = PLACE_HELD_MS;
  let pauseMs = RETRY_PAUSE_MS;
  /** A failed load's next try, while it waits out its pause. */
  let retry: ReturnType<typeof setTimeout> | undefined;
  let failuresInRow = 0;
  /** The loads sent up to the last failure counted: only a later one's failure is the next in a row. */
  let sentByLastFailure = 0;

  /** A reload is asked for that no load under way or answered will answer. */
  const needed = () => shownTicket < wanted && ![...underWay.keys()].some((ticket) => ticket >= wanted);

  const due = () => !stopped && retry === undefined && needed() && underWay.size < inFlight;
  /** Sends a load when one is due and a place is free. */
  const pump = () => {
    if (due()) send();
  };
  /**
   * Counts the failure of load `ticket` and says it when due. `answered`: it failed with an answer
   * (`answer`, none when the load rejected), not by giving up.
   */
  const countFailure = (ticket: number, answered: boolean, answer?: T) => {
    if (ticket > sentByLastFailure) {
      failuresInRow += 1;
      sentByLastFailure = sent;
    }
    if (shownTicket === 0 ? answered : failuresInRow >= LASTING_FAILURE_LOADS) fail(answer);
  };

  /** Sends a failed load's reloads again after the pause, unless another load answers them. */
  const retryLater = () => {
    if (retry !== undefined || !needed()) return;
    retry = setTimeout(() => {
      retry = undefined;
      pump();
    }, pauseMs);
    pauseMs = Math.min(2 * pauseMs, RETRY_PAUSE_MAX_MS);
  };

  function send() {
    const request = new AbortController();
    const ticket = ++sent;
    const sentAt = Date.now();
    const time = heldMs;
    /** Frees the load's place. */
    const end = () => {
      clearTimeout(held);
      underWay.delete(ticket);
    };
    const cancel = () => {
      request.abort();
      end();
    };
    const giveUp = () => {
      cancel();
      heldMs = Math.min(2 * time, PLACE_HELD_MAX_MS);
      try {
        countFailure(ticket, false);
      } finally {
        pump();
      }
    };
    const held = setTimeout(giveUp, time);
    underWay.set(ticket, cancel);

    /** `answer`: what the load gave; `failure`: it rejected or its answer tells of a failure. */
    const settle = (failure: boolean, answer?: T) => {
      if (request.signal.aborted || stopped) return;
      end();
      heldMs = within(2 * (Date.now() - sentAt), PLACE_HELD_MS, PLACE_HELD_MAX_MS);
      if (failure) {
        try {
          countFailure(ticket, true, answer);
        } finally {
          retryLater();
          pump();
        }
        return;
      }
      shownTicket = ticket;
      failuresInRow = 0;
      pauseMs = RETRY_PAUSE_MS;
      try {
        show(answer as T);
      } finally {
        for (const [earlier, cancelEarlier] of [...underWay]) if (earlier < ticket) cancelEarlier();
        pump();
      }
    };
    load(request.signal).then(
      (answer) => settle(failed(answer), answer),
      () => settle(true),
    );
  }

  return {
    reload() {
      if (stopped) return;
      wanted = sent + 1;
      clearTimeout(retry);
      retry = undefined;
      pump();
    },
    stop() {
      stopped = true;
      clearTimeout(retry);
      for (const cancel of [...underWay.values()]) cancel();
    },
  };
}
