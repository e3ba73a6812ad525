import { jsonText, recordOf } from '../lib/readers';
import { API_BASE } from './config';
import { fetchUncached } from './fetchText';
import { fetchTextOffThread, type OffThreadRequest } from './offThreadFetch';
import { getToken } from './tokenStore';

export interface ApiResult<T = unknown> {
  ok: boolean;
  status: number;
  data: T;
}

export interface RequestOptions extends Omit<RequestInit, 'headers'> {
  headers?: Record<string, string>;
  /** For GETs repeated often: the request runs and its answer is read off the page's main thread. */
  offThread?: boolean;
}

/** Default headers first, then the caller's; a later header of the same name wins. */
export function buildHeaders(extra?: Record<string, string>): Headers {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  const token = getToken();
  if (token) headers.set('Authorization', `Bearer ${token}`);
  for (const [name, value] of Object.entries(extra ?? {})) headers.set(name, value);
  return headers;
}

/** A GET of the platform's `path` as the request worker runs it, with the default headers. */
export const offThreadRequest = (path: string, headers?: Record<string, string>): OffThreadRequest => ({
  url: API_BASE + path,
  headers: [...buildHeaders(headers)],
});

/**
 * A body text as JSON. An empty body counts as {}; a body that is not JSON (an HTML error page, a
 * cut-off text) does not read and gives undefined, which no JSON text gives.
 */
export function parseJsonText(text: string): unknown {
  if (!text) return {};
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The answer body as `parseJsonText` reads it; a body that cannot be received does not read either. */
export async function readJsonBody(response: Response): Promise<unknown> {
  try {
    return parseJsonText(await response.text());
  } catch {
    return undefined;
  }
}

/** The failure text of a 2xx answer whose body does not read as JSON. */
export const unreadableAnswerText = (status: number) => `平台应答无法读取（HTTP ${status}）`;

/** The message of a refused request: the body's error, else its detail, else "HTTP " + status. */
export function failureText(status: number, body: unknown): string {
  const { error, detail } = recordOf(body);
  return jsonText(error) || jsonText(detail) || `HTTP ${status}`;
}

async function send(path: string, options: RequestOptions): Promise<{ status: number; body: unknown }> {
  const { headers, offThread, ...rest } = options;
  if (offThread) {
    const { status, text } = await fetchTextOffThread(
      offThreadRequest(path, headers),
      rest.signal ?? undefined,
    );
    return { status, body: parseJsonText(text) };
  }
  const response = await fetchUncached(API_BASE + path, { ...rest, headers: buildHeaders(headers) });
  return { status: response.status, body: await readJsonBody(response) };
}

export function isSuccessStatus(status: number): boolean {
  return status >= 200 && status <= 299;
}

/**
 * The throwing helper: the parsed body of a 2xx answer, else an Error with the failure text. A 2xx
 * body that is not JSON is a failure too, never an empty answer.
 */
export async function fetchApi<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
  const { status, body } = await send(path, options);
  if (!isSuccessStatus(status)) throw new Error(failureText(status, body));
  if (body === undefined) throw new Error(unreadableAnswerText(status));
  return body as T;
}

/** The non-throwing helper: raises only when no answer arrives at all. */
export async function fetchApiResult<T = unknown>(
  path: string,
  options: RequestOptions = {},
): Promise<ApiResult<T>> {
  const { status, body } = await send(path, options);
  const ok = isSuccessStatus(status) && body !== undefined;
  return { ok, status, data: (body ?? {}) as T };
}
