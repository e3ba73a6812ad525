// Readers for untrusted values: stored texts and platform answers.

/** The value as text; absent, null, false, zero and the empty text all give the empty text. */
export function asText(value: unknown): string {
  return value ? String(value) : '';
}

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

/**
 * The record items of what should be a list of records, under the list's own item type: for
 * functions that take typed lists but must not throw on a null item or a list that is none.
 */
export function recordItems<T>(list: readonly T[] | null | undefined): T[] {
  return recordsOf(list) as T[];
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

/** The texts of a list, each read as `textOf`; the empty ones are skipped. */
export function textsOf(value: unknown): string[] {
  return listOf(value)
    .map((item) => textOf(item))
    .filter(Boolean);
}

/** A finite number as it is; anything else, a numeric text included, gives undefined. */
export function numberOf(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

/** The table's own entry for the key: inherited names such as "constructor" find nothing. */
export function ownEntry<T>(table: Readonly<Record<string, T>>, key: unknown): T | undefined {
  return typeof key === 'string' && Object.hasOwn(table, key) ? table[key] : undefined;
}

/** A finite number as it is, else zero: for counts and sizes shown as figures. */
export const countOf = (value: unknown): number => numberOf(value) ?? 0;

/** True only for the value true. */
export const flagOf = (value: unknown): boolean => value === true;

type FieldReaders = Record<string, (value: unknown) => unknown>;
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

/**
 * The text form of a text, number or flag as `asText` gives it (false, zero and the empty text give
 * the empty text); anything else (absent, null, an object, a list) gives the empty text, never
 * "[object Object]".
 */
export const scalarText = (value: unknown): string =>
  SCALAR_TYPES.includes(typeof value) ? asText(value) : '';

/** A finite number, or a text that is one and nothing else ("3", " 12 "); anything else gives undefined. */
export function numericOf(value: unknown): number | undefined {
  const number = typeof value === 'string' && value.trim() ? Number(value) : value;
  return numberOf(number);
}

/** A date, a date and time (with "T" or a space) and an optional zone, as ISO 8601 writes them. */
const DATE_TEXT =
  /^\d{4}-\d{1,2}-\d{1,2}(?:[T ]\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?(?:Z|[+-]\d{2}:?\d{2})?$/i;

/**
 * A point in time: a finite number of milliseconds since 1970, or a text in the ISO form
 * ("2026-03-07T09:05:00Z", "2026-03-07 09:05:00", "2026-03-07"). Any other text, a bare number such
 * as "42" or "1772845260abc" included, is no time and gives undefined, as does an invalid date.
 */
export function dateOf(value: unknown): Date | undefined {
  if (typeof value === 'string' && !DATE_TEXT.test(value.trim())) return undefined;
  if (typeof value !== 'string' && numberOf(value) === undefined) return undefined;
  const date = new Date(typeof value === 'string' ? value.trim() : (value as number));
  return Number.isNaN(date.getTime()) ? undefined : date;
}
