import { describe, expect, it } from 'vitest';
import { ID_LIMIT, idOf, optionalIdOf, storedIdOf } from './platformId';

describe('ids from the platform', () => {
  it.each([
    ['iv-1', 'iv-1'],
    ['客户门户报表导出', '客户门户报表导出'],
    ['a/b?c#d', 'a/b?c#d'],
    ['550e8400-e29b-41d4-a716-446655440000', '550e8400-e29b-41d4-a716-446655440000'],
    ['x'.repeat(ID_LIMIT), 'x'.repeat(ID_LIMIT)],
    [0, '0'],
    [42, '42'],
    [-7, '-7'],
    [Number.MAX_SAFE_INTEGER, '9007199254740991'],
    // a number past 2^53 has lost digits on the way: it would name another record
    [2 ** 53, ''],
    [JSON.parse('12345678901234567890') as number, ''],
    [1.5, ''],
    [Number.NaN, ''],
    ['', ''],
    ['x'.repeat(ID_LIMIT + 1), ''],
    [`<div class="page">${'<p>长文</p>'.repeat(10_000)}</div>`, ''],
    ['<b>1</b>', ''],
    ['[object Object]', ''],
    [' iv-1', 'iv-1'],
    ['iv-1\r\n', 'iv-1'],
    ['iv 1', ''],
    ['iv\n1', ''],
    ['iv\u0000', ''],
    ['iv\u200b1', ''],
    ['\ud800', ''],
    [{ id: 'iv-1' }, ''],
    [['iv-1'], ''],
    [true, ''],
    [null, ''],
    [undefined, ''],
  ])('%j reads as the id %j', (value, expected) => {
    expect(idOf(value)).toBe(expected);
    expect(optionalIdOf(value)).toBe(expected || null);
  });

  it.each([
    [' p-1 ', 'p-1'],
    [42, '42'],
    // our own records wrote 0 and false for "none"
    [0, ''],
    [false, ''],
    ['[object Object]', ''],
  ])('the stored id %j reads as %j', (value, expected) => {
    expect(storedIdOf(value)).toBe(expected);
  });
});
