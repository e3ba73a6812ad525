import { describe, expect, it } from 'vitest';
import { zhDateText, zhDateTimeText } from './zhTime';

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
