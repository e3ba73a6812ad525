import { describe, expect, it } from 'vitest';
import { dateOfText, zhDateText, zhDateTimeText } from './zhTime';

const HOUR = 3_600_000;

/** Instants every 7 h 13 min 17 s over two years, through every hour of the day. */
const sweep = Array.from({ length: 2500 }, (_, i) => 1_767_225_600_000 + i * (7 * HOUR + 797_000));
const edges = [
  0, 951_782_400_000, -86_400_000, -30_610_224_000_000, -30_610_224_000_001, 253_402_300_799_000,
  253_402_300_800_000, -62_198_755_200_000,
];

describe('zh-CN time texts', () => {
  it('write every instant as the locale methods do, in four-digit years and beyond', () => {
    for (const ms of [...edges, ...sweep]) {
      const date = new Date(ms);
      expect(zhDateTimeText(date)).toBe(date.toLocaleString('zh-CN', { hourCycle: 'h23' }));
      expect(zhDateText(date)).toBe(date.toLocaleDateString('zh-CN'));
    }
  });

  it('refuses an invalid date as the locale formatter does', () => {
    expect(() => zhDateTimeText(new Date(NaN))).toThrow(RangeError);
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
