// Readers for untrusted values: stored texts and platform answers.
import { cutText } from './cutText';

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The text parsed as a JSON object, or null for anything else (also unparsable text). */
export function parseJsonObject(text: string): Record<string, unknown> | null {
  try {
    const parsed: unknown = JSON.parse(text);
    return isPlainObject(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

// Platform answers, read for display: none of these throws, whatever the value is.

/** The value when it is a list; anything else counts as the empty list. */
export function listOf(value: unknown): readonly unknown[] {
  return Array.isArray(value) ? value : [];
}

/** The items of a list that are records; other items are skipped, and a value that is no list gives none. */
export function recordsOf(value: unknown): Record<string, unknown>[] {
  return listOf(value).filter(isPlainObject);
}

/** The value when it is a record, else an empty record. */
export function recordOf(value: unknown): Record<string, unknown> {
  return isPlainObject(value) ? value : {};
}

/** A non-empty text as it is, a finite number in decimals; anything else gives the fallback. */
export function textOf(value: unknown, fallback = ''): string {
  if (typeof value === 'string') return value || fallback;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : fallback;
}

/** As `textOf`, but absent where that gives the empty text: for optional texts. */
export const optionalTextOf = (value: unknown): string | undefined => textOf(value) || undefined;

const isNonEmptyText = (item: unknown) => typeof item === 'string' && item !== '';

/** The texts of a list, each read as `textOf`; the empty ones are skipped. */
export function textsOf(value: unknown): string[] {
  const list = listOf(value);
  // A list of texts only, as platforms send, is copied whole: a page reading thousands of records
  // at once pays no call per item.
  let allTexts = true;
  for (let i = 0; i < list.length && allTexts; i += 1) allTexts = isNonEmptyText(list[i]);
  if (allTexts) return list.slice() as string[];
  return list.map((item) => textOf(item)).filter(Boolean);
}

/** A finite number as it is; anything else, a numeric text included, gives undefined. */
export function numberOf(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

// Whether a value has a type that its field's reader reads: a field of another type holds nothing.

/** A finite number, as `numberOf` reads it. */
export const isNumber = (value: unknown): value is number => numberOf(value) !== undefined;

/** A finite number or a text of one plain decimal number, as `figureOf` reads it. */
export const isFigure = (value: unknown): boolean => numericOf(value) !== undefined;

export const isText = (value: unknown): value is string => typeof value === 'string';

export const isFlag = (value: unknown): value is boolean => typeof value === 'boolean';

export const isList = (value: unknown): value is unknown[] => Array.isArray(value);

/** The table's own entry for the key: inherited names such as "constructor" find nothing. */
export function ownEntry<T>(table: Readonly<Record<string, T>>, key: unknown): T | undefined {
  return typeof key === 'string' && Object.hasOwn(table, key) ? table[key] : undefined;
}

/** A finite number as it is, else zero: for counts and sizes shown as figures. */
export const countOf = (value: unknown): number => numberOf(value) ?? 0;

/** True only for the value true. */
export const flagOf = (value: unknown): boolean => value === true;

export type FieldReaders = Record<string, (value: unknown) => unknown>;
export type Shaped<R extends FieldReaders> = { [K in keyof R]: ReturnType<R[K]> };

/** The record's own fields, each read by its reader; a value that is no record reads as an empty one. */
export function shapeOf<R extends FieldReaders>(value: unknown, readers: R): Shaped<R> {
  const record = recordOf(value);
  // filled field by field: a list of thousands of records is read in one go
  const shape: Record<string, unknown> = {};
  for (const key of Object.keys(readers)) {
    shape[key] = readers[key](Object.hasOwn(record, key) ? record[key] : undefined);
  }
  return shape as Shaped<R>;
}

/** The records of a list, each read as `shapeOf`; items that are no records are skipped. */
export function shapesOf<R extends FieldReaders>(value: unknown, readers: R): Shaped<R>[] {
  return recordsOf(value).map((record) => shapeOf(record, readers));
}

/** The records of a platform answer's `items` list, each read as `shapeOf`; none when it has no list. */
export const itemShapesOf = <R extends FieldReaders>(body: unknown, readers: R): Shaped<R>[] =>
  shapesOf(recordOf(body).items, readers);

const SCALAR_TYPES: readonly string[] = ['string', 'number', 'boolean'];
const isScalar = (value: unknown): value is string | number | boolean => SCALAR_TYPES.includes(typeof value);

/**
 * A text, number or flag as text, where false, zero and the empty text give the empty text; anything
 * else (absent, null, an object, a list) gives the empty text, never "[object Object]". For our own
 * stored records, whose empty fields were written as false or 0.
 */
export const scalarText = (value: unknown): string => (isScalar(value) && value ? String(value) : '');

/**
 * A text as it is, a number or flag as written ("0", "false", "NaN"); anything else gives the empty
 * text. For platform answers, where 0 and false are values to show.
 */
export const literalText = (value: unknown): string => (isScalar(value) ? String(value) : '');

/** `textOf`, cut to the display limit: for platform texts that are only shown. */
export const shownTextOf = (value: unknown): string => cutText(textOf(value));

/**
 * A text as it is; absent or null the empty text; anything else as its JSON ("3", "true", a record
 * as "{...}"), the empty text when it has none: for failure messages and criteria sent as records.
 */
export function jsonText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value === undefined || value === null) return '';
  try {
    return JSON.stringify(value) ?? '';
  } catch {
    // a cycle or a big integer has no JSON
    return '';
  }
}

/** A text as it is; anything else, a number included, gives the empty text: for tokens and keys. */
export const stringOf = (value: unknown): string => (typeof value === 'string' ? value : '');

// A number written plainly in decimals: a sign, digits, a decimal point. No exponent ("1e3"), no
// other base ("0x10", "0b11", "0o7"), no "Infinity", no digit separators.
const PLAIN_DECIMAL = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/;

/**
 * A finite number, or a text that is one plain decimal number and nothing else ("3", " 12 ", "-0.5");
 * anything else gives undefined.
 */
export function numericOf(value: unknown): number | undefined {
  if (typeof value !== 'string') return numberOf(value);
  const text = value.trim();
  return PLAIN_DECIMAL.test(text) ? numberOf(Number(text)) : undefined;
}

/** As `numericOf`, but 0 where that gives none: for figures of an answer that are shown as numbers. */
export const figureOf = (value: unknown): number => numericOf(value) ?? 0;

/** The record's own entries, each read as `figureOf`: for tables of figures by name. */
export const figuresOf = (value: unknown): Record<string, number> =>
  Object.fromEntries(Object.entries(recordOf(value)).map(([name, figure]) => [name, figureOf(figure)]));

/** As `figureOf`, but a flag counts as 1 or 0: the budget's figures, which have come as flags. */
export const figureOrFlagOf = (value: unknown): number =>
  figureOf(typeof value === 'boolean' ? Number(value) : value);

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
 * Anything else, a bare or trailing number among it ("42", "1772845260abc"), a number that is no
 * text, or a day that does not exist, gives null.
 */
export function dateOfText(value: unknown): Date | null {
  if (typeof value !== 'string' || !writtenDayExists(value.trim())) return null;
  const date = new Date(value.trim());
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * A point in time: a finite number of milliseconds since 1970, or a date-time text as `dateOfText`
 * reads it; anything else, and a number out of a date's range, gives undefined.
 */
export function dateOf(value: unknown): Date | undefined {
  if (typeof value !== 'number') return dateOfText(value) ?? undefined;
  const date = new Date(numberOf(value) ?? Number.NaN);
  return Number.isNaN(date.getTime()) ? undefined : date;
}

/**
 * As `dateOf`, but a number below 10^12 counts seconds since 1970, a larger one milliseconds: for
 * platform times, which the platform writes in either. Zero and below are the platform's "no time"
 * and give undefined, never 1970-01-01.
 */
export function epochDateOf(value: unknown): Date | undefined {
  if (typeof value !== 'number') return dateOf(value);
  return value > 0 ? dateOf(value < 1e12 ? value * 1000 : value) : undefined;
}

/** A time as the platform sends it: a date-time text, or epoch seconds or milliseconds. */
export type PlatformTime = number | string;

/** A text as it is, a finite number as it is; anything else gives undefined. Shown by `timeText`. */
export const timeOf = (value: unknown): PlatformTime | undefined =>
  typeof value === 'string' ? value : numberOf(value);

/**
 * A platform time (read as `epochDateOf` reads it) written by `write`; a text that is no time comes
 * back as it is, for the caller to cut; anything else, a number that is no time included, gives
 * the empty text.
 */
export function timeText(value: unknown, write: (date: Date) => string): string {
  const date = epochDateOf(value);
  if (date) return write(date);
  return typeof value === 'string' ? value : '';
}
