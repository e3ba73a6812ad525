// Loads that may overlap: each takes a ticket when it starts, and its answer is let through only
// while no later-started load's answer has been shown, so that an older answer never replaces a
// newer one.

export function createLatestAnswerGate() {
  let started = 0;
  let shown = 0;
  return {
    /** The ticket of a load that starts now. */
    start: (): number => ++started,
    /**
     * True when no later-started load's answer has been shown yet, the answer of `ticket` then
     * counting as shown: for polls, whose answers all answer the same question, so an older one that
     * arrives first is still worth showing.
     */
    accept(ticket: number): boolean {
      if (ticket < shown) return false;
      shown = ticket;
      return true;
    },
  };
}
