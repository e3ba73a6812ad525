// What the two administration consoles' wrappers share: actions answered raw, whose failures carry
// the failure's message, and lists read with ok only when true.
import { errorMessage, itemsOrEmpty, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';

/** The platform's answer to an action; `error` is its refusal text. */
export interface ActionResult {
  ok: boolean;
  error?: string;
}

/** `invite_code` is the new or first code. */
export interface InviteCodeResult extends ActionResult {
  invite_code?: string;
}

export interface AdminList<T> {
  ok: boolean;
  items: T[];
}

/** Sends an action, with a JSON body when one is given; any failure answers {ok: false, error}. */
export function adminAction<T extends ActionResult = ActionResult>(
  method: string,
  path: string,
  body?: unknown,
): Promise<T> {
  const options = body === undefined ? { method } : { method, body: jsonBody(body) };
  return withFallback(
    () => fetchApi<T>(path, options),
    (error) => ({ ok: false, error: errorMessage(error) }) as T,
  );
}

export function adminList<T>(path: string): Promise<AdminList<T>> {
  return withFallback(
    async () => {
      const body = await fetchApi(path);
      return { ok: okOnlyWhenTrue(body), items: itemsOrEmpty(body) as T[] };
    },
    () => ({ ok: false, items: [] }),
  );
}
