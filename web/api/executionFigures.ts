// Normalising the figures of execution summaries and usage answers.

/** A value's number value (a numeric text gives its number); 0 when that is no number. */
export const figure = (value: unknown): number => Number(value) || 0;

/** The value when it is a plain object, else the empty object. */
export function recordOrEmpty(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
}
