// Reading the loosely typed fields of board records and execution events.

/** A text, number or boolean as trimmed text; anything else (missing, null, objects) is empty. */
export function trimmedText(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' || typeof value === 'boolean') return String(value).trim();
  return '';
}

/** An evidence or record id as text; missing, null and the empty text give none. */
export function optionalId(value: unknown): string | undefined {
  if (value === undefined || value === null) return undefined;
  const text = String(value);
  return text === '' ? undefined : text;
}
