import { describe, expect, it, vi } from 'vitest';
import { perRecord, perRecordAt } from './perRecord';

describe('values derived per record', () => {
  it('derives once per record, again for another record with the same content', () => {
    const derive = vi.fn((record: { n: number }) => ({ double: record.n * 2 }));
    const cached = perRecord(derive);
    const record = { n: 1 };
    expect(cached(record)).toBe(cached(record));
    expect(cached({ n: 1 })).toEqual({ double: 2 });
    expect(derive).toHaveBeenCalledTimes(2);
  });

  it('derives again when the record moved to another position', () => {
    const derive = vi.fn((record: { n: number }, index: number) => `${index}:${record.n}`);
    const cached = perRecordAt(derive);
    const record = { n: 1 };
    expect([cached(record, 0), cached(record, 0), cached(record, 1)]).toEqual(['0:1', '0:1', '1:1']);
    expect(derive).toHaveBeenCalledTimes(2);
  });
});
