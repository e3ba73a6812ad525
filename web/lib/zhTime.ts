// zh-CN dates and times as toLocaleString / toLocaleDateString write them. Years of four digits are
// written straight from the date's local fields, several times faster than a locale formatter (a long
// list writes thousands); other years go through formatters made once.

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

const twoDigits = (n: number): string => (n < 10 ? `0${n}` : `${n}`);
const isFourDigitYear = (year: number): boolean => year >= 1000 && year <= 9999;
const dayText = (date: Date): string => `${date.getFullYear()}/${date.getMonth() + 1}/${date.getDate()}`;

/** The date and time on a 24-hour clock, e.g. "2026/3/7 09:05:01". */
export const zhDateTimeText = (date: Date): string =>
  isFourDigitYear(date.getFullYear())
    ? `${dayText(date)} ${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}:${twoDigits(date.getSeconds())}`
    : DATE_TIME.format(date);

/** The date, e.g. "2026/3/7". */
export const zhDateText = (date: Date): string =>
  isFourDigitYear(date.getFullYear()) ? dayText(date) : DATE.format(date);
