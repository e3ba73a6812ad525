// zh-CN dates and times as toLocaleString / toLocaleDateString write them, through formatters made
// once: building a locale formatter for every value dominates the rendering of long lists.

const DATE_TIME = new Intl.DateTimeFormat('zh-CN', {
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
  hour: 'numeric',
  minute: 'numeric',
  second: 'numeric',
  hourCycle: 'h23',
});
const DATE = new Intl.DateTimeFormat('zh-CN');

/** The date and time on a 24-hour clock, e.g. "2026/3/7 09:05:01". */
export const zhDateTimeText = (date: Date): string => DATE_TIME.format(date);

/** The date, e.g. "2026/3/7". */
export const zhDateText = (date: Date): string => DATE.format(date);
