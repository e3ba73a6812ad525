// The bearer token: one text for the whole page, mirrored in local storage under "kvq_token".
export const TOKEN_KEY = 'kvq_token';

export function getStorage(): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : (window.localStorage ?? undefined);
  } catch {
    return undefined;
  }
}

function loadStoredToken(): string {
  try {
    return getStorage()?.getItem(TOKEN_KEY) ?? '';
  } catch {
    return '';
  }
}

let token = loadStoredToken();

export function getToken(): string {
  return token;
}

/** Replaces the token; a storage write that fails raises after the in-memory token changed. */
export function setToken(next: string | null | undefined): void {
  token = next ?? '';
  const storage = getStorage();
  if (!storage) return;
  if (token) storage.setItem(TOKEN_KEY, token);
  else storage.removeItem(TOKEN_KEY);
}

/**
 * Clears the token only when it is still `expected`: a sign-out that began before a newer
 * sign-in completed must not remove the newer token. Answers whether it cleared.
 */
export function clearTokenIfUnchanged(expected: string): boolean {
  if (token !== expected) return false;
  setToken('');
  return true;
}
