/**
 * Keys for React from keys that may repeat (two records with the same id): the first occurrence
 * keeps its key, a later one gets "#" and a number, never one already in the list.
 */
export function uniqueKeys(keys: readonly string[]): string[] {
  const used = new Set<string>();
  return keys.map((key) => {
    let unique = key;
    for (let n = 1; used.has(unique); n += 1) unique = `${key}#${n}`;
    used.add(unique);
    return unique;
  });
}
