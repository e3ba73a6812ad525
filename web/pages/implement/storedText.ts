import { getStorage } from '../../api/tokenStore';

// Guarded access to the hand-over keys: a storage that is missing or refuses access reads as
// nothing. Writes raise, so that a caller writing several keys can stop at the first failure.

export function readStoredText(key: string): string | null {
  try {
    return getStorage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeStoredText(key: string, value: string): void {
  const storage = getStorage();
  if (!storage) throw new Error('storage unavailable');
  storage.setItem(key, value);
}

/** The value as text; absent, null, false, zero and the empty text all give the empty text. */
export function asText(value: unknown): string {
  return value ? String(value) : '';
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The stored text parsed as a JSON object, or null for anything else (also unparsable text). */
export function parseJsonObject(text: string): Record<string, unknown> | null {
  try {
    const parsed: unknown = JSON.parse(text);
    return isPlainObject(parsed) ? parsed : null;
  } catch {
    return null;
  }
}
