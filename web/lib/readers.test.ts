import { describe, expect, it } from 'vitest';
import {
  dateOf,
  listOf,
  numberOf,
  numericOf,
  ownEntry,
  recordOf,
  recordsOf,
  scalarText,
  textOf,
  textsOf,
} from './readers';

// Values a platform answer may hold where another type was meant.
const record = { a: 1 };
const withPrototypeKeys = JSON.parse('{"__proto__": "__proto__", "constructor": "constructor"}') as unknown;

describe('readers of platform values', () => {
  it.each([
    ['a list', [1, null, record], [1, null, record], [record]],
    ['null', null, [], []],
    ['absent', undefined, [], []],
    ['a text', 'a,b', [], []],
    ['a record keyed by position', { 0: record }, [], []],
    [
      'a list of mixed items',
      [null, 'x', 3, [record], record, withPrototypeKeys],
      null,
      [record, withPrototypeKeys],
    ],
  ])('lists and records of %s', (_, value, list, records) => {
    if (list) expect(listOf(value)).toEqual(list);
    expect(recordsOf(value)).toEqual(records);
  });

  it.each([
    [record, record],
    [withPrototypeKeys, withPrototypeKeys],
    [null, {}],
    [[record], {}],
    ['record', {}],
  ])('a record of %j', (value, expected) => {
    expect(recordOf(value)).toEqual(expected);
  });

  it.each([
    ['文本', '文本'],
    ['', '—'],
    [0, '0'],
    [-3.5, '-3.5'],
    [Number.NaN, '—'],
    [Infinity, '—'],
    [true, '—'],
    [null, '—'],
    [undefined, '—'],
    [{ text: '对象' }, '—'],
    [['列表'], '—'],
  ])('text of %j, with the fallback "—"', (value, expected) => {
    expect(textOf(value, '—')).toBe(expected);
  });

  it('texts of a list keep the texts and numbers only', () => {
    expect(textsOf(['a', null, 2, '', {}, ['b'], 'c'])).toEqual(['a', '2', 'c']);
    expect(textsOf('a')).toEqual([]);
  });

  it.each([
    [12, 12],
    [0, 0],
    [-1.5, -1.5],
    ['12', undefined],
    ['', undefined],
    [Number.NaN, undefined],
    [-Infinity, undefined],
    [true, undefined],
    [null, undefined],
    [{}, undefined],
    [[], undefined],
  ])('number of %j', (value, expected) => {
    expect(numberOf(value)).toBe(expected);
  });

  it.each([
    ['done', '完成'],
    ['constructor', undefined],
    ['__proto__', undefined],
    ['toString', undefined],
    ['hasOwnProperty', undefined],
    [7, undefined],
    [null, undefined],
    [{}, undefined],
  ])('own entry for %j', (key, expected) => {
    expect(ownEntry({ done: '完成' }, key)).toBe(expected);
  });

  it.each([
    ['标题', '标题'],
    [12, '12'],
    [true, 'true'],
    [0, ''],
    [false, ''],
    [Number.NaN, ''],
    [null, ''],
    [undefined, ''],
    [{ text: '对象' }, ''],
    [['列表'], ''],
  ])('scalar text of %j', (value, expected) => {
    expect(scalarText(value)).toBe(expected);
  });

  it.each([
    [3, 3],
    ['3', 3],
    [' 12 ', 12],
    ['', undefined],
    [' ', undefined],
    ['1772845260abc', undefined],
    [true, undefined],
    [[5], undefined],
    [null, undefined],
    ['Infinity', undefined],
  ])('numeric value of %j', (value, expected) => {
    expect(numericOf(value)).toBe(expected);
  });

  it.each([
    ['2026-03-07T09:05:00Z', '2026-03-07T09:05:00.000Z'],
    ['2026-03-07T09:05:00.123+08:00', '2026-03-07T01:05:00.123Z'],
    ['2026-03-07', '2026-03-07T00:00:00.000Z'],
    [0, '1970-01-01T00:00:00.000Z'],
    ['42', undefined],
    ['1772845260abc', undefined],
    ['1772845260', undefined],
    ['2026-13-45', undefined],
    ['昨天', undefined],
    [Number.NaN, undefined],
    [1e20, undefined],
    [{}, undefined],
    [null, undefined],
  ])('date of %j', (value, expected) => {
    expect(dateOf(value)?.toISOString()).toBe(expected);
  });
});
