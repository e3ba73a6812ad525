// Shared rules of the endpoint wrappers: path encoding, bodies, the two ok rules and fallbacks.
import { recordOf, shapeOf, type FieldReaders, type Shaped } from '../lib/readers';

/** Percent-encodes a path or query value as a URI component. */
export const enc = (value: string | number): string => encodeURIComponent(String(value));

/** A JSON request body; keys keep the order of the object given. */
export const jsonBody = (value: unknown): string => JSON.stringify(value);

/** ok unless false: a body without `ok` counts as success. */
export const okUnlessFalse = (body: unknown): boolean => recordOf(body).ok !== false;

/** A body's fields read as `shapeOf`, with `ok` read as ok unless false. */
export const shapeOkUnlessFalse = <R extends FieldReaders>(
  body: unknown,
  readers: R,
): { ok: boolean } & Shaped<R> => ({ ok: okUnlessFalse(body), ...shapeOf(body, readers) });

/**
 * ok only when true: a body without `ok` counts as failure. `ok` is a flag: true, or a number other
 * than 0; a text (such as "false") or a record is no flag and counts as failure too.
 */
export function okOnlyWhenTrue(body: unknown): boolean {
  const { ok } = recordOf(body);
  return ok === true || (typeof ok === 'number' && ok !== 0);
}

/** The message of any failure, for fallbacks that carry it. */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Runs a request and answers the fallback, built from the failure, when anything goes wrong. */
export async function withFallback<T>(run: () => Promise<T>, fallback: (error: unknown) => T): Promise<T> {
  try {
    return await run();
  } catch (error) {
    return fallback(error);
  }
}
