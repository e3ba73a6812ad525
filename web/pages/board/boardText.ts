// Reading the loosely typed values the board gets from storage and from execution events' data.

/** A text, number or boolean as trimmed text; anything else (missing, null, objects) is empty. */
export function trimmedText(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' || typeof value === 'boolean') return String(value).trim();
  return '';
}
