// The records of the sign-in and account answers, each read field by field where it enters: a field
// of the wrong type takes its empty value and never reaches the store or the screen as it came.
import { isPlainObject, numberOf, optionalTextOf, shapeOf, shapesOf, stringOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

/** An enterprise as the platform lists it for registration and names it for a user. */
export interface Enterprise {
  id: string;
  name: string;
  short: string;
  industry: string;
  size: string;
}

export interface SmsCodeResult {
  resendAfter: number;
  channel?: string;
}

export interface AuthUser {
  phone: string;
  /** None when the platform names no enterprise for the user. */
  enterprise: Enterprise | null;
  department: string;
  display_name: string;
}

export interface AuthResponse {
  token: string;
  user: AuthUser;
}

export interface CurrentUser {
  user_id: string;
  role: string;
}

const ENTERPRISE_FIELDS = { id: idOf, name: textOf, short: textOf, industry: textOf, size: textOf };

/** The enterprise of a record; null for anything that is no record. */
export const readEnterprise = (value: unknown): Enterprise | null =>
  isPlainObject(value) ? shapeOf(value, ENTERPRISE_FIELDS) : null;

/** The enterprises of a search answer's list; items that are no records are skipped. */
export const readEnterprises = (items: readonly unknown[]): Enterprise[] =>
  shapesOf(items, ENTERPRISE_FIELDS);

/** `resendAfter` is 60 unless the answer gives a number; `channel` only when it is a text. */
export function readSmsCodeResult(body: unknown): SmsCodeResult {
  const { resendAfter, channel } = shapeOf(body, { resendAfter: numberOf, channel: optionalTextOf });
  return { resendAfter: resendAfter ?? 60, channel };
}

const AUTH_USER_FIELDS = {
  phone: textOf,
  enterprise: readEnterprise,
  department: textOf,
  display_name: textOf,
};
const readAuthUser = (value: unknown): AuthUser => shapeOf(value, AUTH_USER_FIELDS);

/**
 * A whole sign-in answer: a token and a user with a phone number. Anything less gives null, so that
 * nothing is signed in.
 */
export function readAuthResponse(body: unknown): AuthResponse | null {
  const { token, user } = shapeOf(body, { token: stringOf, user: readAuthUser });
  return token && user.phone ? { token, user } : null;
}

const readCurrentUserRecord = (value: unknown): CurrentUser | null =>
  isPlainObject(value) ? shapeOf(value, { user_id: idOf, role: textOf }) : null;

/** The `user` record of the "me" answer; null when the answer has none. */
export const readCurrentUser = (body: unknown): CurrentUser | null =>
  shapeOf(body, { user: readCurrentUserRecord }).user;
