import { describe, expect, it, vi } from 'vitest';
import { createRepeatedRecordReader } from './repeatedRecords';

const activity = (n: number) => ({ action: `file.write ${n}`, actor: '执行 Agent' });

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

  it('skips items that are no records and gives repeated items within a later answer one record', () => {
    const read = vi.fn((items: Record<string, unknown>[]) => items.map((item) => ({ ...item })));
    const reader = createRepeatedRecordReader(read);
    expect(reader([null, activity(1), 'text', [activity(2)], activity(2)])).toEqual([
      activity(1),
      activity(2),
    ]);
    const [a, b, c] = reader([activity(3), 'text', activity(3), activity(2), null]);
    expect(a).toBe(b);
    expect(c).toEqual(activity(2));
    expect(read.mock.calls.map(([items]) => items.length)).toEqual([2, 1]);
  });

  it('forgets what only an earlier answer than the last one held', () => {
    const reader = createRepeatedRecordReader((items) => items.map((item) => ({ ...item })));
    const [first] = reader([activity(1)]);
    reader([activity(2)]);
    expect(reader([activity(1)])[0]).not.toBe(first);
  });
});
