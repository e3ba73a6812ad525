import { describe, expect, it } from 'vitest';
import {
  dateOf,
  dateOfText,
  epochDateOf,
  figureOf,
  figureOrFlagOf,
  figuresOf,
  jsonText,
  literalText,
  stringOf,
  listOf,
  numberOf,
  numericOf,
  ownEntry,
  recordOf,
  recordsOf,
  scalarText,
  textOf,
  textsOf,
  timeOf,
  timeText,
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

  it('texts of a list of texts only are a copy: what is read never aliases the answer', () => {
    const sent = ['a', 'b'];
    const read = textsOf(sent);
    sent.push('c');
    expect(read).toEqual(['a', 'b']);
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
    ['-0.5', -0.5],
    ['+3', 3],
    ['.5', 0.5],
    ['3.', 3],
    // plain decimals only: no other base, no exponent, no separators
    ['0x10', undefined],
    ['0b11', undefined],
    ['0o7', undefined],
    ['1e3', undefined],
    ['1E3', undefined],
    ['1_000', undefined],
    ['1,000', undefined],
    ['- 3', undefined],
    ['.', undefined],
    ['1'.repeat(400), undefined],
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

describe('the named second rules', () => {
  const cycle: Record<string, unknown> = {};
  cycle.self = cycle;

  it.each([
    // value, scalarText (stored records), literalText (answers), stringOf, jsonText
    ['文本', '文本', '文本', '文本', '文本'],
    [0, '', '0', '', '0'],
    [false, '', 'false', '', 'false'],
    [12, '12', '12', '', '12'],
    [null, '', '', '', ''],
    [undefined, '', '', '', ''],
    [{ a: 1 }, '', '', '', '{"a":1}'],
    [['x'], '', '', '', '["x"]'],
    [cycle, '', '', '', ''],
  ])('%j as text by each rule', (value, scalar, literal, string, json) => {
    expect([scalarText(value), literalText(value), stringOf(value), jsonText(value)]).toEqual([
      scalar,
      literal,
      string,
      json,
    ]);
  });

  it.each([
    ['12', 12, 12],
    [true, 0, 1],
    [false, 0, 0],
    ['', 0, 0],
    [[5], 0, 0],
    [null, 0, 0],
  ])('%j as a figure, and as a figure that counts flags', (value, figure, withFlags) => {
    expect([figureOf(value), figureOrFlagOf(value)]).toEqual([figure, withFlags]);
  });

  it('reads a table of figures by name, each as a figure', () => {
    const table = JSON.parse('{"m-1": {"calls": 3}, "m-2": "4", "m-3": "0x10", "__proto__": 2}') as unknown;
    expect(figuresOf(table)).toEqual(JSON.parse('{"m-1": 0, "m-2": 4, "m-3": 0, "__proto__": 2}'));
    expect(figuresOf(['m'])).toEqual({});
  });

  it.each([
    // sent, kept as, written as a day (UTC)
    [1772845261000, 1772845261000, '2026-03-07'],
    [1772845261, 1772845261, '2026-03-07'],
    ['2026-03-07T01:01:01Z', '2026-03-07T01:01:01Z', '2026-03-07'],
    ['昨天', '昨天', '昨天'],
    ['1772845261000', '1772845261000', '1772845261000'],
    [0, 0, ''],
    [Number.NaN, undefined, ''],
    [{ at: 1 }, undefined, ''],
    [null, undefined, ''],
  ])('the time %j is kept as %j and written %j', (value, kept, written) => {
    expect(timeOf(value)).toBe(kept);
    expect(timeText(timeOf(value), (date) => date.toISOString().slice(0, 10))).toBe(written);
  });

  it.each([
    [1772845261, '2026-03-07T01:01:01.000Z'],
    [1772845261000, '2026-03-07T01:01:01.000Z'],
    ['2026-03-07T01:01:01Z', '2026-03-07T01:01:01.000Z'],
    ['1772845261', undefined],
    [Number.NaN, undefined],
    [-Infinity, undefined],
    // zero and below are no time the platform recorded
    [0, undefined],
    [-0, undefined],
    [-1772845261, undefined],
  ])('%j read as epoch seconds or milliseconds', (value, expected) => {
    expect(epochDateOf(value)?.toISOString()).toBe(expected);
  });
});

describe('platform date-time texts', () => {
  it.each([
    '2026-03-07',
    '2026-03-07T09:05:01Z',
    '2026-03-07T09:05:01.123456+08:00',
    '2026-03-07 09:05:01',
    '2026-03-07T09:05',
    '2026-03-07 09:05:01+0800',
    '2026/3/7 09:05:01',
    '2026/03/07',
    '2024-02-29T23:59:59Z',
    'Sat, 07 Mar 2026 09:05:01 GMT',
  ])('reads %s as the web view does', (text) => {
    expect(dateOfText(text)?.getTime()).toBe(new Date(text).getTime());
  });

  it.each([
    ['a bare number, which the web view reads as a year', '42'],
    ['a bare small number', '7'],
    ['epoch seconds as a text', '1772845260'],
    ['a number followed by letters', '1772845260abc'],
    ['letters before a number', 'abc 12'],
    ['a date followed by letters', '2026-03-07junk'],
    ['a day that does not exist', '2026-02-31'],
    ['a leap day of a common year', '2026-02-29'],
    ['a thirteenth month', '2026-13-01'],
    ['an hour past the day', '2026-03-07T25:00:00'],
    ['a minute past the hour', '2026-03-07 09:60'],
    ['a day in words', 'March 7, 2026'],
    ['a year of five digits', '20260-03-07'],
    ['the empty text', ''],
    ['a number', 1772845260],
    ['a record', { date: '2026-03-07' }],
    ['null', null],
  ])('refuses %s', (_case, value) => {
    expect(dateOfText(value)).toBeNull();
  });
});
