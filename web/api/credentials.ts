// The enterprise's own login cookies for outside sites that need a signed-in account. The cookie is
// a secret: it goes to the platform in the request body and nowhere else (never logged, stored or
// answered back by this client).
import { errorMessage, jsonBody, loadedList, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';
import { flagOf, optionalTextOf, recordOf, shapesOf, textOf, textsOf } from '../lib/readers';

export interface CredentialStatus {
  platform: string;
  configured: boolean;
}

/** A list of the platform's; `ok` false when it could not be loaded (the list is then empty). */
export interface CredentialList<T> {
  ok: boolean;
  items: T[];
}

const CREDENTIALS = '/api/v1/vra/credentials';

/**
 * The body's `field` read by `read`; a failed load (no list there, or cancelled by `signal`) reads as
 * nothing and says so.
 */
const listAt = <T>(
  path: string,
  field: string,
  read: (list: unknown) => T[],
  signal?: AbortSignal,
): Promise<CredentialList<T>> =>
  withFallback<CredentialList<T>>(
    async () => {
      const list = loadedList(await fetchApi(path, { signal }), field);
      return { ok: list !== null, items: read(list) };
    },
    () => ({ ok: false, items: [] }),
  );

const post = async (path: string, body: unknown) =>
  recordOf(await fetchApi(path, { method: 'POST', body: jsonBody(body) }));

/** The keys of the sites the platform can keep a login for. */
export const listCredentialPlatforms = (signal?: AbortSignal) =>
  listAt(`${CREDENTIALS}/supported`, 'platforms', textsOf, signal);

/** The statuses that name a platform; only `true` counts as configured. */
export const listCredentialStatus = (signal?: AbortSignal) =>
  listAt(
    `${CREDENTIALS}/status`,
    'items',
    (items) => shapesOf(items, { platform: textOf, configured: flagOf }).filter((status) => status.platform),
    signal,
  );

/** `reason`: the platform's refusal text, or the request failure's message. */
export interface CredentialAnswer {
  ok: boolean;
  reason?: string;
}

const credentialAction = (path: string, body: unknown): Promise<CredentialAnswer> =>
  withFallback(
    async () => {
      const answer = await post(path, body);
      return { ok: okOnlyWhenTrue(answer), reason: optionalTextOf(answer.reason) };
    },
    (error) => ({ ok: false, reason: errorMessage(error) }),
  );

export const setCredential = (platform: string, cookie: string) =>
  credentialAction(`${CREDENTIALS}/set`, { platform, cookie });

/** Deleted only when the platform said so (`ok` true). */
export const deleteCredential = (platform: string) => credentialAction(`${CREDENTIALS}/delete`, { platform });
