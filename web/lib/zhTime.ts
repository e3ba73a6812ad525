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

// Platform date-time texts. Left to itself the web view reads almost anything as a date: "42" as the
// year 2042, "abc 12" as December 2001, 31 February as 3 March. Only the forms a platform writes are
// read here, and only dates that exist.
const NUMERIC_DATE_TIME =
  /^(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d{1,9})?)?)? ?(?:Z|UTC|GMT|[+-]\d{2}:?\d{2})?$/i;
const HTTP_DATE =
  /^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\d{1,2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\d{4}) (\d{2}):(\d{2}):(\d{2}) (?:GMT|UTC)$/;
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

const daysInMonth = (year: number, month: number): number => new Date(Date.UTC(year, month, 0)).getUTCDate();

/** Whether the written day and time exist: month 1-12, a day of that month, hours 0-23, minutes and seconds 0-59. */
function exists(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): boolean {
  return (
    month >= 1 &&
    month <= 12 &&
    day >= 1 &&
    day <= daysInMonth(year, month) &&
    hour <= 23 &&
    minute <= 59 &&
    second <= 59
  );
}

function writtenDayExists(text: string): boolean {
  const numeric = NUMERIC_DATE_TIME.exec(text);
  if (numeric) {
    const [year, month, day, hour, minute, second] = [1, 3, 4, 5, 6, 7].map((i) => Number(numeric[i] ?? 0));
    return exists(year, month, day, hour, minute, second);
  }
  const http = HTTP_DATE.exec(text);
  if (!http) return false;
  const [day, year, hour, minute, second] = [1, 3, 4, 5, 6].map((i) => Number(http[i]));
  return exists(year, MONTHS.indexOf(http[2]) + 1, day, hour, minute, second);
}

/**
 * A platform date-time text as the date it names: a year of four digits, month and day joined by "-"
 * or "/" ("2026-03-07", "2026/3/7"), optionally a time ("T09:05", " 09:05:01.123") and a zone ("Z",
 * "+08:00"), or an HTTP date ("Sat, 07 Mar 2026 09:05:01 GMT"); read as the web view reads it.
 * Anything else, a bare or trailing number among it ("42", "1772845260abc"), or a day that does not
 * exist, gives null.
 */
export function dateOfText(value: unknown): Date | null {
  if (typeof value !== 'string' || !writtenDayExists(value.trim())) return null;
  const date = new Date(value.trim());
  return Number.isNaN(date.getTime()) ? null : date;
}
