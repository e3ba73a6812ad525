// The feedback family's own request routine: the API client's base, headers and failure texts, but
// failures come as FeedbackApiError so that the page can tell an expired sign-in from the rest.
import { API_BASE } from '../../api/config';
import {
  buildHeaders,
  failureText,
  isSuccessStatus,
  readJsonBody,
  type RequestOptions,
} from '../../api/request';

export class FeedbackApiError extends Error {
  readonly status: number;
  readonly code?: string;
  readonly unauthorized: boolean;

  constructor(message: string, status: number, code?: string) {
    super(message);
    this.name = 'FeedbackApiError';
    this.status = status;
    this.code = code;
    this.unauthorized = status === 401;
  }
}

export type AnswerBody = Record<string, unknown>;

/** The answer as a record; anything that is not an object counts as {}. */
export function asRecord(value: unknown): AnswerBody {
  return value && typeof value === 'object' ? (value as AnswerBody) : {};
}

/** The answer's `code` as text; nothing when it has none. */
export function codeOf(body: AnswerBody): string | undefined {
  return body.code === undefined || body.code === null ? undefined : String(body.code);
}

/** The error of an answer outside 2xx: the body's error, else its detail, else "HTTP " + status. */
export function refusal(status: number, body: AnswerBody): FeedbackApiError {
  return new FeedbackApiError(failureText(status, body), status, codeOf(body));
}

/** "?" and the present, non-empty fields as encoded key=value pairs; the empty text when none is. */
export function buildQuery(fields: Record<string, string | number | null | undefined>): string {
  const pairs = Object.entries(fields)
    .filter(([, value]) => value !== undefined && value !== null && value !== '')
    .map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`);
  return pairs.length ? `?${pairs.join('&')}` : '';
}

/**
 * Requests API_BASE + path with the platform's headers and the stored token. Answers the parsed body
 * of a 2xx answer whose `ok` is not false; raises FeedbackApiError otherwise. A network failure is
 * passed on as it is.
 */
export async function fetchFeedbackApi(path: string, options: RequestOptions = {}): Promise<AnswerBody> {
  const { headers, ...rest } = options;
  const response = await fetch(API_BASE + path, { ...rest, headers: buildHeaders(headers) });
  const body = asRecord(await readJsonBody(response));
  if (!isSuccessStatus(response.status)) throw refusal(response.status, body);
  if (body.ok === false) {
    const text = body.error ? failureText(response.status, { error: body.error }) : '请求失败';
    throw new FeedbackApiError(text, response.status, codeOf(body));
  }
  return body;
}
