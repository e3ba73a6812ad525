// Lists that are asked for again and again (the board's, the tasks') mostly repeat what they said
// the last time: a list of 200 activities that grew by one holds 199 records already read. Each
// item that repeats an item of the previous answer keeps the record read then, so that only the
// new items are read and the page can tell the unchanged ones by their identity.
import { isPlainObject } from '../lib/readers';

/**
 * A reader of successive answers of one list: `read` turns one item that is a record into what
 * the page gets; items that are no records are skipped.
 */
export function createRepeatedRecordReader<T>(read: (item: Record<string, unknown>) => T) {
  let previous = new Map<string, T>();
  return (items: readonly unknown[]): T[] => {
    const seen = new Map<string, T>();
    const records: T[] = [];
    for (const item of items) {
      if (!isPlainObject(item)) continue;
      const text = JSON.stringify(item);
      const record = seen.get(text) ?? previous.get(text) ?? read(item);
      seen.set(text, record);
      records.push(record);
    }
    previous = seen;
    return records;
  };
}
