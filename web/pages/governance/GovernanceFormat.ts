// How the governance page writes its figures and trend words. A figure that is absent (not read, or
// not loaded) is a dash, never a zero.
import { FIGURE_UNAVAILABLE } from '../../kit/LoadFailedLine';
import { unsignedZero, yuanText } from '../../lib/figureText';
import { ownEntry } from '../../lib/readers';

const GROUPED = new Intl.NumberFormat('zh-CN', { maximumFractionDigits: 0 });

const figure = (value: number | undefined, write: (value: number) => string) =>
  value === undefined ? FIGURE_UNAVAILABLE : write(value);

/** A whole number with the zh-CN digit grouping. */
export const countText = (value: number | undefined) =>
  figure(value, (n) => GROUPED.format(unsignedZero(Math.round(n))));

/** Yuan with exactly four decimals. */
export const moneyText = (value: number | undefined) => figure(value, yuanText);

/** A share of 0..1 in whole per cent. */
export const rateText = (value: number | undefined) => figure(value, (n) => `${Math.round(n * 100)}%`);

/** A figure shown as the platform gives it. */
export const plainText = (value: number | undefined) => figure(value, String);

export const LOOP_TREND_LABELS: Readonly<Record<string, string>> = {
  improving: '持续变好',
  stable: '基本平稳',
  flat: '基本平稳',
  declining: '有所回落',
  worse: '有所回落',
  insufficient: '数据不足',
  unknown: '暂无趋势',
};

/** The wording of a trend word; other words stand as they are, none reads "暂无趋势". */
export function trendLabel(trend: string | null | undefined): string {
  if (!trend) return '暂无趋势';
  return ownEntry(LOOP_TREND_LABELS, trend) ?? trend;
}
