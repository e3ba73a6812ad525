// Figures written for display. `toFixed` and `Intl.NumberFormat` write a negative zero, and a small
// negative value that rounds to zero, with its sign ("-0", "-0.0000"); a figure shown is never that.

/** The value without the sign of a negative zero. */
export const unsignedZero = (value: number): number => (value === 0 ? 0 : value);

/** The value with exactly `digits` decimals, as `toFixed` writes it, but never a signed zero. */
export function fixedText(value: number, digits: number): string {
  const text = value.toFixed(digits);
  return Number(text) === 0 && text.startsWith('-') ? text.slice(1) : text;
}

/** A share of 1 in whole per cent without decimals, e.g. 0.834 -> "83". */
export const wholePercentText = (share: number): string => fixedText(share * 100, 0);

/** Yuan with exactly four decimals, e.g. "¥0.1235". */
export const yuanText = (value: number): string => `¥${fixedText(value, 4)}`;
