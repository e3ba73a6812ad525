import { describe, expect, it } from 'vitest';
import { zhDateText, zhDateTimeText } from './zhTime';

describe('zh-CN time texts', () => {
  it.each([0, 1_700_000_000_000, 1_780_123_456_789, 951_782_400_000, -86_400_000])(
    'write %d as the locale methods do',
    (ms) => {
      const date = new Date(ms);
      expect(zhDateTimeText(date)).toBe(date.toLocaleString('zh-CN', { hourCycle: 'h23' }));
      expect(zhDateText(date)).toBe(date.toLocaleDateString('zh-CN'));
    },
  );
});
