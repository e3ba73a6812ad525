// Lists that are asked for again and again (the board's, the tasks') mostly repeat what they said
// the last time: a list of 200 activities that grew by one holds 199 records already read. Each
// item that repeats an item of the previous answer keeps the record read then, so that only the
// new items are read and the page can tell the unchanged ones by their identity.
import { isPlainObject } from './readers';

/**
 * Whether two values read from JSON are the same: equal scalars, or lists and records of such.
 * Written as plain loops: it runs on every item of a list of 10,000 asked for again.
 */
function sameJsonValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i += 1) if (!sameJsonValue(a[i], b[i])) return false;
    return true;
  }
  // A field missing from one record reads as undefined there, which no JSON value equals.
  const first = a as Record<string, unknown>;
  const second = b as Record<string, unknown>;
  for (const field in first) if (!sameJsonValue(first[field], second[field])) return false;
  for (const field in second) if (!Object.hasOwn(first, field)) return false;
  return true;
}

/** One answer's items, and their JSON texts, each written when first needed and kept for the next. */
interface Listed {
  items: Record<string, unknown>[];
  texts: (string | undefined)[];
}

interface Answer<T> extends Listed {
  records: T[];
}

const itemTextAt = (answer: Listed, i: number) => (answer.texts[i] ??= JSON.stringify(answer.items[i]));

/**
 * The records of `previous` that the items of `next` take over, by index into `next`: first the
 * items that repeat the previous item at their own place, which a list asked for again mostly does
 * and which costs no text; then the others by their JSON text, among the previous items not yet
 * taken. A previous record is taken over once at most: two equal items are two records.
 */
function takenOver<T>(previous: Answer<T>, next: Listed): Map<number, T> {
  const taken = new Map<number, T>();
  const left: number[] = [];
  next.items.forEach((item, i) => {
    if (i < previous.items.length && sameJsonValue(item, previous.items[i]))
      taken.set(i, previous.records[i]);
    else left.push(i);
  });
  if (left.length === 0) return taken;
  // The previous items not taken at their own place, by their text.
  const free = new Map<string, number[]>();
  previous.items.forEach((_, i) => {
    if (taken.has(i)) return;
    const text = itemTextAt(previous, i);
    const same = free.get(text);
    if (same) same.push(i);
    else free.set(text, [i]);
  });
  for (const i of left) {
    const from = free.get(itemTextAt(next, i))?.pop();
    if (from !== undefined) taken.set(i, previous.records[from]);
  }
  return taken;
}

/**
 * A reader of successive answers of one list. `readList` reads the items that are new, all of them
 * records, into one record each, in order; items that are no records are skipped.
 *
 * The first answer has nothing to be told apart from: it is read whole, without comparing or writing
 * any text, as a list asked for once (a page opened on 10,000 tasks) should be.
 */
export function createRepeatedRecordReader<T>(readList: (items: Record<string, unknown>[]) => T[]) {
  let previous: Answer<T> | null = null;
  return (items: readonly unknown[]): T[] => {
    const next: Listed = { items: items.filter(isPlainObject), texts: [] };
    let records: T[];
    if (!previous) records = readList(next.items);
    else {
      const taken = takenOver(previous, next);
      const read = readList(next.items.filter((_, i) => !taken.has(i)));
      let fresh = 0;
      records = next.items.map((_, i) => (taken.has(i) ? (taken.get(i) as T) : read[fresh++]));
    }
    previous = { ...next, records };
    return records;
  };
}
