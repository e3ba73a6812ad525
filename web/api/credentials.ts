// The enterprise's own login cookies for outside sites that need a signed-in account. The cookie is
// a secret: it goes to the platform in the request body and nowhere else (never logged, stored or
// answered back by this client).
import { errorMessage, jsonBody, withFallback } from './conventions';
import { fetchApi } from './request';

export interface CredentialStatus {
  platform: string;
  configured: boolean;
}

const CREDENTIALS = '/api/v1/vra/credentials';

const listOf = <T>(path: string, field: string): Promise<T[]> =>
  withFallback(
    async () => {
      const list = (await fetchApi<Record<string, unknown>>(path))[field];
      return Array.isArray(list) ? (list as T[]) : [];
    },
    () => [],
  );

const post = <T>(path: string, body: unknown) => fetchApi<T>(path, { method: 'POST', body: jsonBody(body) });

/** The keys of the sites the platform can keep a login for. */
export const listCredentialPlatforms = () => listOf<string>(`${CREDENTIALS}/supported`, 'platforms');

export const listCredentialStatus = () => listOf<CredentialStatus>(`${CREDENTIALS}/status`, 'items');

export function setCredential(platform: string, cookie: string): Promise<{ ok: boolean; reason?: string }> {
  return withFallback(
    () => post<{ ok: boolean; reason?: string }>(`${CREDENTIALS}/set`, { platform, cookie }),
    (error) => ({ ok: false, reason: errorMessage(error) }),
  );
}

export function deleteCredential(platform: string): Promise<{ ok: boolean }> {
  return withFallback(
    () => post<{ ok: boolean }>(`${CREDENTIALS}/delete`, { platform }),
    () => ({ ok: false }),
  );
}
