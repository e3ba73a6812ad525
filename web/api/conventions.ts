// Shared rules of the endpoint wrappers: path encoding, bodies, the two ok rules and fallbacks.
import { cutText } from '../lib/cutText';
import {
  isPlainObject,
  recordOf,
  shapeOf,
  shapesOf,
  textOf,
  type FieldReaders,
  type Shaped,
} from '../lib/readers';

/** Percent-encodes a path or query value as a URI component. */
export const enc = (value: string | number): string => encodeURIComponent(String(value));

/** A JSON request body; keys keep the order of the object given. */
export const jsonBody = (value: unknown): string => JSON.stringify(value);

/** ok unless false: a body without `ok` counts as success. */
export const okUnlessFalse = (body: unknown): boolean => recordOf(body).ok !== false;

/**
 * The body's `ok` read as a flag: true, or a number other than 0, says yes; false or 0 says no; no
 * `ok`, a text (such as "false") or a record says neither, and gives undefined.
 */
export function okFlagOf(body: unknown): boolean | undefined {
  const { ok } = recordOf(body);
  if (typeof ok === 'boolean') return ok;
  return typeof ok === 'number' ? ok !== 0 : undefined;
}

/** ok only when true: a body whose `ok` is no flag saying yes, also one without `ok`, is a failure. */
export const okOnlyWhenTrue = (body: unknown): boolean => okFlagOf(body) === true;

// Whether a load failed is decided here, once, for every client: a 2xx body that says `ok` false, or
// that holds none of what the load asked for (null, {}, [], {ok: true}, {"total": "many"}), is a
// failed load, never data.

/**
 * The fields that make a load's answer data, each with the test of a value its reader can read: a
 * field of another type (a text where a count belongs, a text where a table belongs) is no data.
 */
export type DataFields = Readonly<Record<string, (value: unknown) => boolean>>;

/** The same test for each of the fields. */
export const fieldsOf = (test: (value: unknown) => boolean, ...fields: string[]): DataFields =>
  Object.fromEntries(fields.map((field) => [field, test]));

/** A 2xx body that is a load's data: a record, not `ok` false, with one of `fields` of a usable type. */
export function holdsData(body: unknown, fields: DataFields): boolean {
  if (!isPlainObject(body) || body.ok === false) return false;
  return Object.keys(fields).some((field) => Object.hasOwn(body, field) && fields[field](body[field]));
}

/** A load's body read as `shapeOf`, with `ok` whether it is data: `holdsData` of `fields`. */
export const shapeOfLoad = <R extends FieldReaders>(
  body: unknown,
  readers: R,
  fields: DataFields,
): { ok: boolean } & Shaped<R> => ({
  ok: holdsData(body, fields),
  ...shapeOf(body, readers),
});

/** The body's list at `field` when the load succeeded; null when it failed (`ok` false, or no list there). */
export function loadedList(body: unknown, field = 'items'): readonly unknown[] | null {
  if (!isPlainObject(body) || body.ok === false) return null;
  const list = body[field];
  return Array.isArray(list) ? list : null;
}

/** The failure of a 2xx answer that is no data: the platform's own error or reason, else this. */
export const NO_DATA_TEXT = '平台应答缺少数据';
/** The failure of a 2xx answer that says `ok` false without saying why. */
export const REFUSED_TEXT = '平台未受理该请求';

/** Why a 2xx body is no data or no success: the platform's error or reason, else what it lacks. */
export function noDataText(body: unknown): string {
  const { error, reason, ok } = recordOf(body);
  return textOf(error) || textOf(reason) || (ok === false ? REFUSED_TEXT : NO_DATA_TEXT);
}

const noDataFailure = (body: unknown): Error => new Error(noDataText(body));

/** For actions that raise: a 2xx body that says `ok` false is their failure, never their success. */
export function raiseIfRefused(body: unknown): void {
  if (recordOf(body).ok === false) throw noDataFailure(body);
}

/** For loads that raise: the body when it holds one of `fields` of a usable type, else the failure. */
export function dataOrRaise(body: unknown, fields: DataFields): Record<string, unknown> {
  if (!holdsData(body, fields)) throw noDataFailure(body);
  return body as Record<string, unknown>;
}

/** For loads that raise: the body's list at `field`, else the failure. */
export function listOrRaise(body: unknown, field = 'items'): readonly unknown[] {
  const list = loadedList(body, field);
  if (!list) throw noDataFailure(body);
  return list;
}

/** For loads that raise: the body read as `shapeOf` when it holds one of `fields`, else the failure. */
export const shapeOrRaise = <R extends FieldReaders>(
  body: unknown,
  readers: R,
  fields: DataFields,
): Shaped<R> => shapeOf(dataOrRaise(body, fields), readers);

/** For list loads that raise: the records of the body's `items`, each read as `shapeOf`, else the failure. */
export const itemShapesOrRaise = <R extends FieldReaders>(body: unknown, readers: R): Shaped<R>[] =>
  shapesOf(listOrRaise(body), readers);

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
