import { describe, expect, it, vi } from 'vitest';
import { createRepeatedRecordReader } from './repeatedRecords';

const activity = (n: number) => ({ action: `file.write ${n}`, actor: '执行 Agent' });
const copyingReader = () => vi.fn((items: Record<string, unknown>[]) => items.map((item) => ({ ...item })));

describe('reading successive answers of one list', () => {
  it('reads only the items the previous answer did not hold, keeping the records of the others', () => {
    const read = vi.fn((items: Record<string, unknown>[]) =>
      items.map((item) => ({ action: String(item.action) })),
    );
    const reader = createRepeatedRecordReader(read);
    const first = reader([1, 2, 3].map(activity));
    // The list slid by one: two items repeat, one is new, one changed.
    const second = reader([activity(2), { ...activity(3), actor: '核验 Agent' }, activity(4)]);
    expect(second[0]).toBe(first[1]);
    expect(second[1]).not.toBe(first[2]);
    expect(read.mock.calls.map(([items]) => items.length)).toEqual([3, 2]);
  });

  // Each case: the first answer, the next one, and for each item of the next one the index of the
  // record of the first answer it keeps, or null for a record read anew.
  it.each([
    ['the same list again', [1, 2, 3], [1, 2, 3], [0, 1, 2]],
    ['the same list grown at its end', [1, 2], [1, 2, 3], [0, 1, null]],
    ['the same list grown at its top', [1, 2], [3, 1, 2], [null, 0, 1]],
    ['the same items in another order', [1, 2, 3], [3, 1, 2], [2, 0, 1]],
    ['an item changed in place', [1, 2, 3], [1, 4, 3], [0, null, 2]],
    ['an item repeated where it stood once', [1, 2], [1, 1, 2], [0, null, 1]],
    ['an item repeated where it stood twice', [1, 1], [1, 1], [0, 1]],
    ['two equal items moved', [1, 1, 2], [2, 1, 1], [2, 1, 0]],
  ])('keeps each record at most once: %s', (_, firstItems, nextItems, kept) => {
    const read = copyingReader();
    const reader = createRepeatedRecordReader(read);
    const first = reader(firstItems.map(activity));
    const next = reader(nextItems.map(activity));
    expect(next).toEqual(nextItems.map(activity));
    next.forEach((record, i) => {
      const from = kept[i];
      if (from === null) expect(first).not.toContain(record);
      else expect(record).toBe(first[from]);
    });
    expect(new Set(next).size).toBe(next.length);
    expect(read.mock.calls[1][0]).toHaveLength(kept.filter((from) => from === null).length);
  });

  it('keeps an item in its place whatever the order of its fields', () => {
    const reader = createRepeatedRecordReader(copyingReader());
    const [first] = reader([{ a: 1, b: [1, { c: 2 }] }]);
    expect(reader([{ b: [1, { c: 2 }], a: 1 }])[0]).toBe(first);
  });

  it('reads an item anew when it differs in any way from the one in its place', () => {
    // Each item differs from the one before it, in both directions.
    const items = [
      { a: 1, b: [1, { c: 2 }] },
      { a: 1, b: [1, { c: 3 }] },
      { a: 1 },
      { a: 1, b: 2 },
      { a: 1 },
      { a: [1] },
      { a: [1, 2] },
      { a: [1] },
      { a: { 0: 1 } },
      { a: [1] },
      { a: '1' },
      { a: null },
      { a: {} },
    ];
    const read = copyingReader();
    const reader = createRepeatedRecordReader(read);
    items.forEach((item) => expect(reader([item])).toEqual([item]));
    expect(read.mock.calls.flatMap(([read]) => read)).toEqual(items);
  });

  it('skips items that are no records', () => {
    const read = copyingReader();
    const reader = createRepeatedRecordReader(read);
    expect(reader([null, activity(1), 'text', [activity(2)], activity(2)])).toEqual([
      activity(1),
      activity(2),
    ]);
    expect(reader([activity(3), 'text', activity(2), null])).toEqual([activity(3), activity(2)]);
    expect(read.mock.calls.map(([items]) => items.length)).toEqual([2, 1]);
  });

  it('forgets what only an earlier answer than the last one held', () => {
    const reader = createRepeatedRecordReader(copyingReader());
    const [first] = reader([activity(1)]);
    reader([activity(2)]);
    expect(reader([activity(1)])[0]).not.toBe(first);
  });
});
