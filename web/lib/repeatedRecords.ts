// Lists that are asked for again and again (the board's, the tasks') mostly repeat what they said
// the last time: a list of 200 activities that grew by one holds 199 records already read. Each
// item that repeats an item of the previous answer keeps the record read then, so that only the
// new items are read and the page can tell the unchanged ones by their identity.
import { isPlainObject } from './readers';

const itemText = (item: Record<string, unknown>) => JSON.stringify(item);
const byText = <T>(texts: string[], records: T[]) => new Map(texts.map((text, i) => [text, records[i]]));

/**
 * A reader of successive answers of one list. `readList` reads the items that are new, all of them
 * records, into one record each, in order; items that are no records are skipped.
 *
 * Items are told apart by their JSON text. The first answer has nothing to be told apart from, so
 * its texts are written only when a second answer comes: a list asked for once (a page opened on
 * 10,000 tasks) is read without writing any.
 */
export function createRepeatedRecordReader<T>(readList: (items: Record<string, unknown>[]) => T[]) {
  // The last answer's records by the text of their item, worked out when the next answer needs them.
  let previous: (() => Map<string, T>) | null = null;
  return (items: readonly unknown[]): T[] => {
    const list = items.filter(isPlainObject);
    const known = previous?.();
    if (!known) {
      const read = readList(list);
      previous = () => byText(list.map(itemText), read);
      return read;
    }
    const texts = list.map(itemText);
    const fresh = new Map<string, Record<string, unknown>>();
    texts.forEach((text, i) => {
      if (!known.has(text)) fresh.set(text, list[i]);
    });
    const read = readList([...fresh.values()]);
    const readNow = byText([...fresh.keys()], read);
    const records = texts.map((text) => readNow.get(text) ?? known.get(text)!);
    const current = byText(texts, records);
    previous = () => current;
    return records;
  };
}
