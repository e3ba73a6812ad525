// Lists that are asked for again and again (the board's, the tasks') mostly repeat what they said
// the last time: a list of 200 activities that grew by one holds 199 records already read. Each
// item that repeats an item of the previous answer keeps the record read then, so that only the
// new items are read and the page can tell the unchanged ones by their identity.
import { isPlainObject } from '../lib/readers';

/**
 * A reader of successive answers of one list. `readList` reads the items that are new, all of them
 * records, into one record each, in order; items that are no records are skipped.
 */
export function createRepeatedRecordReader<T>(readList: (items: Record<string, unknown>[]) => T[]) {
  let previous = new Map<string, T>();
  return (items: readonly unknown[]): T[] => {
    const texts: string[] = [];
    const fresh = new Map<string, Record<string, unknown>>();
    for (const item of items) {
      if (!isPlainObject(item)) continue;
      const text = JSON.stringify(item);
      texts.push(text);
      if (!previous.has(text)) fresh.set(text, item);
    }
    const read = readList([...fresh.values()]);
    const readNow = new Map([...fresh.keys()].map((text, i) => [text, read[i]]));
    const records = texts.map((text) => readNow.get(text) ?? previous.get(text)!);
    previous = new Map(texts.map((text, i) => [text, records[i]]));
    return records;
  };
}
