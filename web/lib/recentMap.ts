/**
 * A map that keeps only the `limit` entries set most recently: setting one more drops the entry set
 * least recently, so that a long session does not pile up what it no longer asks for.
 */
export function createRecentMap<K, V>(limit: number) {
  const entries = new Map<K, V>();
  return {
    get: (key: K): V | undefined => entries.get(key),
    set(key: K, value: V): void {
      entries.delete(key);
      entries.set(key, value);
      if (entries.size > limit) entries.delete(entries.keys().next().value as K);
    },
  };
}
