// Shared rules of the endpoint wrappers: path encoding, bodies, the two ok rules and fallbacks.
import { cutText } from '../lib/cutText';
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

/**
 * The message of any failure, for fallbacks and lines that carry it: read once, here, and cut to
 * what is ever drawn of a platform text (a refusal's record becomes its whole JSON text).
 */
export function errorMessage(error: unknown): string {
  return cutText(error instanceof Error ? error.message : String(error));
}

/** Runs a request and answers the fallback, built from the failure, when anything goes wrong. */
export async function withFallback<T>(run: () => Promise<T>, fallback: (error: unknown) => T): Promise<T> {
  try {
    return await run();
  } catch (error) {
    return fallback(error);
  }
}

/** The body's `items` as the platform sent them; nothing when the body has none. */
export const itemsOf = <T>(body: unknown): T[] | undefined => (body as { items?: T[] } | null)?.items;

/** The body's `items` when they are a list, else the empty list. */
export function itemsOrEmpty(body: unknown): unknown[] {
  const items = itemsOf<unknown>(body);
  return Array.isArray(items) ? items : [];
}
