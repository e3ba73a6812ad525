import { useMemo } from 'react';
import { uniqueKeys } from '../../lib/rowKeys';

/** A list item with the key of its row: unique even where ids are missing or repeated. */
export interface KeyedRow<T> {
  key: string;
  item: T;
}

/** `WindowedList`'s `itemKey` for keyed rows. */
export const keyOfRow = (row: KeyedRow<unknown>): string => row.key;

/** The items as keyed rows, the same list while the items are the same. */
export function useKeyedRows<T>(items: readonly T[], idOf: (item: T) => string): KeyedRow<T>[] {
  return useMemo(() => {
    const keys = uniqueKeys(items.map(idOf));
    return items.map((item, i) => ({ key: keys[i], item }));
  }, [items, idOf]);
}
