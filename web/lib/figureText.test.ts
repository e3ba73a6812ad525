import { describe, expect, it } from 'vitest';
import { fixedText, unsignedZero, wholePercentText, yuanText } from './figureText';

describe('figures for display', () => {
  it.each([
    // value, fixedText(·, 2), wholePercentText, yuanText
    [0.1234, '0.12', '12', '¥0.1234'],
    [-0, '0.00', '0', '¥0.0000'],
    [-0.00001, '0.00', '0', '¥0.0000'],
    [-0.004, '0.00', '0', '¥-0.0040'],
    [-0.5, '-0.50', '-50', '¥-0.5000'],
    [-0.0000001, '0.00', '0', '¥0.0000'],
    [12.5, '12.50', '1250', '¥12.5000'],
  ])('%j is written %j, %j per cent and %j', (value, fixed, percent, yuan) => {
    expect([fixedText(value, 2), wholePercentText(value), yuanText(value)]).toEqual([fixed, percent, yuan]);
  });

  it('takes the sign off a negative zero only', () => {
    expect(Object.is(unsignedZero(-0), 0)).toBe(true);
    expect(unsignedZero(-3)).toBe(-3);
  });
});
