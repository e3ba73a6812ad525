import { Fragment, memo, useCallback, useRef, type ReactNode } from 'react';
import {
  elementScroll,
  observeElementOffset,
  useVirtualizer,
  type Virtualizer,
} from '@tanstack/react-virtual';

/** Lists up to this long are drawn whole; longer ones only where they can be seen. */
export const WHOLE_LIST_ROWS = 40;
/** Rows drawn beyond each edge of the visible part, so that scrolling never shows a gap. */
const OVERSCAN_ROWS = 10;

interface Props<T> {
  items: readonly T[];
  itemKey: (item: T, index: number) => string;
  renderItem: (item: T) => ReactNode;
  /** A row's usual height in pixels, before it has been measured. */
  rowHeight: number;
  /** The space between rows that the surrounding layout puts there (e.g. a flex gap). */
  gap?: number;
}

/** The nearest ancestor that scrolls vertically: the element the list is seen through. */
function scrollParentOf(element: HTMLElement): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(node).overflowY)) return node;
  }
  return null;
}

/** Where the list begins inside its scroll parent's content: content above it may grow or shrink. */
function listTopIn(list: HTMLElement | null, scroller: HTMLElement | null): number {
  if (!list || !scroller) return 0;
  return list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
}

function ListOf<T>(props: Props<T>) {
  if (props.items.length <= WHOLE_LIST_ROWS)
    return props.items.map((item, index) => (
      <Fragment key={props.itemKey(item, index)}>{props.renderItem(item)}</Fragment>
    ));
  return <Window {...props} />;
}

/**
 * A list of rows of any height. A short list is drawn whole, in the surrounding layout; a long one
 * keeps in the page only the rows near the visible part of its scroll parent, measured as they are
 * drawn, so that opening it, typing beside it or scrolling it costs the same at any length.
 *
 * The list draws again only when one of its properties changes: a page that draws again for its
 * own reasons leaves it alone when `itemKey` and `renderItem` are stable (module-level functions or
 * `useCallback`). Rows drawn by memoised components, given stable properties, are likewise left
 * alone when `renderItem` changes for the sake of other rows.
 */
export const WindowedList = memo(ListOf) as typeof ListOf;

function Window<T>({ items, itemKey, renderItem, rowHeight, gap = 0 }: Props<T>) {
  const list = useRef<HTMLDivElement>(null);
  // Found when the virtualizer first asks, once the list is in the page.
  const scroller = useRef<HTMLElement | null>(null);
  const scrollElement = useCallback(() => {
    if (!scroller.current && list.current) scroller.current = scrollParentOf(list.current);
    return scroller.current;
  }, []);

  // The virtualizer measures all rows again whenever these two change: kept stable.
  const estimateSize = useCallback(() => rowHeight, [rowHeight]);
  const getItemKey = useCallback((index: number) => itemKey(items[index], index), [items, itemKey]);

  // Offsets are counted from the list's own top, read afresh at every scroll, so that a form
  // opened above the list never leaves the window on the wrong rows.
  const virtualizer: Virtualizer<HTMLElement, HTMLDivElement> = useVirtualizer({
    count: items.length,
    getScrollElement: scrollElement,
    // Until the scroll parent is measured, the window is as tall as the page's: the first drawing
    // already shows the rows in view.
    initialRect: { width: 0, height: window.innerHeight },
    estimateSize,
    gap,
    overscan: OVERSCAN_ROWS,
    getItemKey,
    observeElementOffset: (instance, report) => {
      const fromListTop = (offset: number) => offset - listTopIn(list.current, instance.scrollElement);
      const stop = observeElementOffset(instance, (offset, scrolling) =>
        report(fromListTop(offset), scrolling),
      );
      // Told where the scroll parent stands before the virtualizer first writes its offset back:
      // otherwise it writes its initial 0, which scrolls a list that starts lower down to its top.
      if (instance.scrollElement) report(fromListTop(instance.scrollElement.scrollTop), false);
      return stop;
    },
    scrollToFn: (offset, options, instance) =>
      elementScroll(offset + listTopIn(list.current, instance.scrollElement), options, instance),
  });

  return (
    <div ref={list} style={{ position: 'relative', height: virtualizer.getTotalSize(), flex: 'none' }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key as string}
          data-index={row.index}
          ref={virtualizer.measureElement}
          // Placed by `top`, not by a transform: a transform would make each row a stacking context
          // of its own, and a menu opened in one row would slip under the rows after it.
          style={{ position: 'absolute', top: row.start, left: 0, width: '100%' }}
        >
          {renderItem(items[row.index])}
        </div>
      ))}
    </div>
  );
}
