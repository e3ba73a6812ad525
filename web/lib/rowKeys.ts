/**
 * Keys for React from keys that may repeat (two records with the same id): the first occurrence
 * keeps its key, a later one gets "#" and a number, never one already in the list. Each key counts
 * its own numbers on from the last one it took, so that many repeats cost no more than one pass.
 */
export function uniqueKeys(keys: readonly string[]): string[] {
  return keys.some(holdsNumberMark) ? numberAroundTakenKeys(keys) : numberRepeats(keys);
}

const holdsNumberMark = (key: string) => key.includes('#');

/**
 * Where no key holds "#", no numbered key can equal a given one, nor one numbered from another key
 * (a number holds no "#"): the repeats of each key are simply numbered in order. This is the usual
 * case, and it keeps no set of every key: 10,000 rows without ids cost one small table.
 */
function numberRepeats(keys: readonly string[]): string[] {
  const repeats = new Map<string, number>();
  const unique: string[] = [];
  for (const key of keys) {
    const n = repeats.get(key);
    repeats.set(key, (n ?? 0) + 1);
    unique.push(n === undefined ? key : `${key}#${n}`);
  }
  return unique;
}

function numberAroundTakenKeys(keys: readonly string[]): string[] {
  const used = new Set<string>();
  const nextNumber = new Map<string, number>();
  return keys.map((key) => {
    let unique = key;
    if (used.has(key)) {
      // every number below the counter is taken already: `key#n` names one key and one n only
      let n = nextNumber.get(key) ?? 1;
      while (used.has(`${key}#${n}`)) n += 1;
      nextNumber.set(key, n + 1);
      unique = `${key}#${n}`;
    }
    used.add(unique);
    return unique;
  });
}
