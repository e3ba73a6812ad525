// Reading the loosely typed fields of board records and execution events.
import { optionalTextOf } from '../../lib/readers';

/** A text, number or boolean as trimmed text; anything else (missing, null, objects) is empty. */
export function trimmedText(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' || typeof value === 'boolean') return String(value).trim();
  return '';
}

/** An evidence or record id as text; anything but a non-empty text or a number gives none. */
export const optionalId = optionalTextOf;
