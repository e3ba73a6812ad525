// Sign-in and account endpoints: enterprise search, SMS codes, registration, sign-in, sign-out and
// the current user. Registration and sign-in are the only calls that hand the client its token.
import { jsonBody, enc, listOrRaise, raiseIfRefused, withFallback } from './conventions';
import {
  readAuthResponse,
  readCurrentUser,
  readEnterprises,
  readSmsCodeResult,
  type AuthResponse,
  type CurrentUser,
  type Enterprise,
  type SmsCodeResult,
} from './authRecords';
import { fetchApi } from './request';
import { clearTokenIfUnchanged, getToken, setToken } from './tokenStore';

export type { AuthResponse, AuthUser, CurrentUser, Enterprise, SmsCodeResult } from './authRecords';

/** Shown when a 2xx sign-in answer lacks the token or the user: nothing is signed in. */
export const INCOMPLETE_AUTH_ANSWER = '登录失败：平台的答复缺少登录凭证或用户信息，请重试';

/** The enterprises matching the query; an answer without a list, or with `ok` false, raises. */
export async function searchEnterprises(query: string, signal?: AbortSignal): Promise<Enterprise[]> {
  return readEnterprises(listOrRaise(await fetchApi(`/api/v1/vra/enterprises?q=${enc(query)}`, { signal })));
}

export async function sendSmsCode(phone: string): Promise<SmsCodeResult> {
  const body = await fetchApi('/api/v1/vra/sms/send-code', { method: 'POST', body: jsonBody({ phone }) });
  raiseIfRefused(body);
  return readSmsCodeResult(body);
}

/** Stores the answer's token only when the answer is a whole sign-in (token and user). */
async function signIn(path: string, payload: object): Promise<AuthResponse> {
  const answer = readAuthResponse(await fetchApi(path, { method: 'POST', body: jsonBody(payload) }));
  if (!answer) throw new Error(INCOMPLETE_AUTH_ANSWER);
  setToken(answer.token);
  return answer;
}

export function postRegister(
  phone: string,
  code: string,
  enterprise: Enterprise,
  department: string,
  displayName: string,
  inviteCode?: string,
): Promise<AuthResponse> {
  return signIn('/api/v1/vra/register', {
    phone,
    code,
    enterprise_id: enterprise.id,
    department,
    display_name: displayName,
    invite_code: (inviteCode ?? '').trim(),
  });
}

export function postLogin(phone: string, code: string): Promise<AuthResponse> {
  return signIn('/api/v1/vra/login', { phone, code });
}

/**
 * Signs out with the current token still attached, then clears it whatever the answer. A sign-in
 * that completed meanwhile keeps its newer token.
 */
export async function postLogout(): Promise<void> {
  const tokenAtStart = getToken();
  try {
    await fetchApi('/api/v1/vra/logout', { method: 'POST' });
  } catch {
    // Signed out locally either way.
  }
  clearTokenIfUnchanged(tokenAtStart);
}

export function getCurrentUser(signal?: AbortSignal): Promise<CurrentUser | null> {
  return withFallback(
    async () => readCurrentUser(await fetchApi('/api/v1/vra/me', { signal })),
    () => null,
  );
}
