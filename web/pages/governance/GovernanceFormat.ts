// How the governance page writes its figures and trend words.
import { coercedNumberOf } from '../../lib/readers';

const GROUPED = new Intl.NumberFormat('zh-CN', { maximumFractionDigits: 0 });

/** A whole number with the zh-CN digit grouping; anything not a number counts as 0. */
export const countText = (value: unknown) => GROUPED.format(Math.round(coercedNumberOf(value)));

/** Yuan with exactly four decimals. */
export const moneyText = (value: unknown) => `¥${coercedNumberOf(value).toFixed(4)}`;

/** A share of 0..1 in whole per cent. */
export const rateText = (value: unknown) => `${Math.round(coercedNumberOf(value) * 100)}%`;

export const LOOP_TREND_LABELS: Record<string, string> = {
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
  return Object.hasOwn(LOOP_TREND_LABELS, trend) ? LOOP_TREND_LABELS[trend] : trend;
}
