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
