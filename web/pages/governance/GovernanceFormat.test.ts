import { describe, expect, it } from 'vitest';
import { countText, moneyText, rateText, trendLabel } from './GovernanceFormat';

describe('governance figures', () => {
  it.each([
    [countText, 1234567.4, '1,234,567'],
    [countText, undefined, '—'],
    [moneyText, 0.5, '¥0.5000'],
    [moneyText, undefined, '—'],
    [rateText, 0.666, '67%'],
    [rateText, undefined, '—'],
    // a figure that rounds to zero is written without a sign
    [countText, -0.3, '0'],
    [moneyText, -0.00001, '¥0.0000'],
    [rateText, -0.001, '0%'],
  ])('%o of %j is %j', (format, value, text) => {
    expect(format(value)).toBe(text);
  });

  it.each([
    ['improving', '持续变好'],
    ['flat', '基本平稳'],
    ['worse', '有所回落'],
    ['insufficient', '数据不足'],
    ['unknown', '暂无趋势'],
    ['rising', 'rising'],
    ['', '暂无趋势'],
    [undefined, '暂无趋势'],
    ['toString', 'toString'],
    ['constructor', 'constructor'],
  ])('the trend %j reads %j', (trend, label) => {
    expect(trendLabel(trend)).toBe(label);
  });
});
