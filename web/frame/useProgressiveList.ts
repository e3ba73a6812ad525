import { useEffect, useState } from 'react';

/** Rows drawn at once: more than a screenful of any list. */
export const FIRST_ROWS = 40;
/** Rows added per task after that. */
export const ROWS_PER_TASK = 100;

/**
 * The part of `items` to draw now. A long list is drawn a screenful at once and the rest in small
 * batches, one task each, so that opening it, returning to it or typing beside it never waits for
 * thousands of rows in one task; a short list is drawn whole. A new list starts again with a screenful.
 */
export function useProgressiveList<T>(items: readonly T[]): readonly T[] {
  const [drawn, setDrawn] = useState({ items, count: FIRST_ROWS });
  if (drawn.items !== items) setDrawn({ items, count: FIRST_ROWS });
  const done = drawn.count >= items.length;

  useEffect(() => {
    if (done) return;
    const timer = setTimeout(() => setDrawn((d) => ({ ...d, count: d.count + ROWS_PER_TASK })), 0);
    return () => clearTimeout(timer);
  }, [done, drawn]);

  return done ? items : items.slice(0, drawn.count);
}
