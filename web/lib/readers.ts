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

/** The value when it is a record, else an empty record. */
export function recordOf(value: unknown): Record<string, unknown> {
  return isPlainObject(value) ? value : {};
}

/** A non-empty text as it is, a finite number in decimals; anything else gives the fallback. */
export function textOf(value: unknown, fallback = ''): string {
  if (typeof value === 'string') return value || fallback;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : fallback;
}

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
