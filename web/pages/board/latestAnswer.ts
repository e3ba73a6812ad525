/**
 * For loads that may overlap: each load takes a ticket when it starts, and its answer is taken
 * only when no later-started load has been shown yet, so an older answer never replaces a newer one.
 */
export function createLatestAnswerGate() {
  let started = 0;
  let shown = 0;
  return {
    start: (): number => ++started,
    /** True when the answer of `ticket` may be shown; it then counts as shown. */
    accept(ticket: number): boolean {
      if (ticket < shown) return false;
      shown = ticket;
      return true;
    },
  };
}
