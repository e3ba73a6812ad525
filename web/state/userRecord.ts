// The signed-in user, read the same way when a sign-in sets it and when a restart restores it.
import { readEnterprise } from '../api/authRecords';
import { shapeOf, textOf } from '../lib/readers';
import type { User } from './types';

const USER_FIELDS = {
  phone: textOf,
  enterprise: readEnterprise,
  department: textOf,
  name: textOf,
  role: textOf,
};

/**
 * The user of a record: every field read as a text (the enterprise as a record, or none), an empty
 * name taken from the phone's last four digits, an empty role "member". A record without a phone
 * number is no user: null, as if nobody were signed in.
 */
export function readUser(value: unknown): User | null {
  const user = shapeOf(value, USER_FIELDS);
  if (!user.phone) return null;
  return { ...user, name: user.name || `用户${user.phone.slice(-4)}`, role: user.role || 'member' };
}
