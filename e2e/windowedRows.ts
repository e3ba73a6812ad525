// Checks of a long list that keeps only the rows near the visible part of its scroll parent.
import type { Locator } from 'playwright-core';
import { expect } from 'vitest';

/** Whether the rows drawn, top to bottom, overlap nowhere (within rounding). */
export const rowsStack = (rows: Locator) =>
  rows.evaluateAll((all) => {
    const boxes = all.map((row) => row.getBoundingClientRect()).sort((a, b) => a.top - b.top);
    return boxes.every((box, i) => i === 0 || box.top >= boxes[i - 1].bottom - 0.5);
  });

/** Scrolls `scroller` to its end, again while the list grows, until `last` is drawn. */
export const scrollUntilDrawn = (scroller: Locator, last: Locator) =>
  expect
    .poll(async () => {
      await scroller.evaluate((el) => el.scrollTo(0, el.scrollHeight));
      return last.count();
    })
    .toBe(1);
