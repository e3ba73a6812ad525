// What the two administration consoles' wrappers share: actions whose answers are read for their
// outcome, refusal text and invite code, and lists read with ok only when true. Every failure
// answers {ok: false, error: its message}; nothing raises.
import { errorMessage, jsonBody, loadedList, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';
import { recordOf, textOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

/** The outcome of an action; `error` is the refusal text, empty when there is none. */
export interface ActionResult {
  ok: boolean;
  error: string;
}

/** `invite_code` is the new or first code, empty when the answer holds none. */
export interface InviteCodeResult extends ActionResult {
  invite_code: string;
}

export type UserRole = 'member' | 'tenant_admin' | 'platform_admin';

/** Every role other than the two administrator roles is a member's. */
const roleOf = (role: unknown): UserRole =>
  role === 'tenant_admin' || role === 'platform_admin' ? role : 'member';

/** A flag or a number as it came (0 and false disable); anything else is left out. */
export const accessFlagOf = (active: unknown): boolean | number | undefined =>
  typeof active === 'boolean' || typeof active === 'number' ? active : undefined;

/** The fields both consoles read of a user. */
export const USER_FIELDS = {
  user_id: idOf,
  display_name: textOf,
  phone: textOf,
  department: textOf,
  role: roleOf,
};

export interface AdminList<T> {
  ok: boolean;
  items: T[];
}

const readAction = (body: unknown): ActionResult => ({
  ok: okOnlyWhenTrue(body),
  error: textOf(recordOf(body).error),
});

function sendAction<T>(
  method: string,
  path: string,
  body: unknown,
  read: (answer: unknown) => T,
  failed: T,
): Promise<T> {
  const options = body === undefined ? { method } : { method, body: jsonBody(body) };
  return withFallback(
    async () => read(await fetchApi(path, options)),
    (error) => ({ ...failed, ok: false, error: errorMessage(error) }),
  );
}

/** Sends an action, with a JSON body when one is given. */
export const adminAction = (method: string, path: string, body?: unknown): Promise<ActionResult> =>
  sendAction(method, path, body, readAction, { ok: false, error: '' });

/** Sends an action whose answer carries an invite code. */
export const inviteCodeAction = (method: string, path: string, body?: unknown): Promise<InviteCodeResult> =>
  sendAction(
    method,
    path,
    body,
    (answer) => ({ ...readAction(answer), invite_code: textOf(recordOf(answer).invite_code) }),
    { ok: false, error: '', invite_code: '' },
  );

/**
 * A list whose answer is {ok, items}; `read` turns the items into records, skipping odd ones. An
 * answer without a list of items is a failed load, as one without `ok` true, or one `signal` cancels.
 */
export function adminList<T>(
  path: string,
  read: (items: unknown) => T[],
  signal?: AbortSignal,
): Promise<AdminList<T>> {
  return withFallback(
    async () => {
      const body = await fetchApi(path, { signal });
      const items = loadedList(body);
      return { ok: okOnlyWhenTrue(body) && items !== null, items: read(items) };
    },
    () => ({ ok: false, items: [] }),
  );
}
