import { useCallback, useMemo } from 'react';
import { uniqueKeys } from '../../lib/rowKeys';

/**
 * The React keys of a table's rows from their ids, which may be missing or repeated, as the stable
 * `itemKey` of a windowed list. `idOf` must be stable (a module-level function).
 */
export function useRowKeys<T>(items: readonly T[], idOf: (item: T) => string) {
  const keys = useMemo(() => uniqueKeys(items.map(idOf)), [items, idOf]);
  return useCallback((_item: T, index: number) => keys[index], [keys]);
}
