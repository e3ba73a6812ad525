// What the live board shows changes many times a second while events stream: an event reloads the
// board and the tasks, and their answers arrive a few milliseconds apart. Their state updates wait
// and are applied together just before a frame, so the page is drawn once for all of them.
//
// A lone change is drawn at the next frame. While changes keep coming, the board is drawn at most
// once every DRAW_INTERVAL_MS: still within the tenth of a second in which people see a change as
// immediate, and a drawing of the whole board for every few events instead of one for each.

export const DRAW_INTERVAL_MS = 100;

const pending = new Map<object, () => void>();
let drawScheduled = false;
let lastDrawAt = -Infinity;

function draw(): void {
  drawScheduled = false;
  lastDrawAt = performance.now();
  const updates = [...pending.values()];
  pending.clear();
  for (const update of updates) update();
}

/**
 * Runs `update` just before the board's next drawing, with every other update queued meanwhile; a
 * later update of the same `slot` replaces an earlier one that has not run yet.
 */
export function onNextDraw(slot: object, update: () => void): void {
  pending.set(slot, update);
  if (drawScheduled) return;
  drawScheduled = true;
  // A clock set back since the last drawing counts as a quiet spell.
  const sinceDraw = performance.now() - lastDrawAt;
  if (sinceDraw < 0 || sinceDraw >= DRAW_INTERVAL_MS) requestAnimationFrame(draw);
  else setTimeout(() => requestAnimationFrame(draw), DRAW_INTERVAL_MS - sinceDraw);
}
