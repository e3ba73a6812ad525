// What the live board shows changes several times between two frames: an event reloads the board
// and the tasks, and their answers arrive a few milliseconds apart. Their state updates wait for the
// next frame and are applied there together, so the page is drawn once for all of them.

const pending = new Map<object, () => void>();

function flush(): void {
  const updates = [...pending.values()];
  pending.clear();
  for (const update of updates) update();
}

/**
 * Runs `update` just before the next frame, with every other update queued meanwhile; a later
 * update of the same `slot` replaces an earlier one that has not run yet.
 */
export function onNextFrame(slot: object, update: () => void): void {
  if (pending.size === 0) requestAnimationFrame(flush);
  pending.set(slot, update);
}
