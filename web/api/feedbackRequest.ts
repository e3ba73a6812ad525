// The feedback endpoints' own request routine: the API client's base, headers and failure texts, but
// failures come as FeedbackApiError so that the page can tell an expired sign-in from the rest.
import { API_BASE } from './config';
import { holdsData, noDataText, type DataFields } from './conventions';
import { fetchUncached } from './fetchText';
import {
  buildHeaders,
  failureText,
  isSuccessStatus,
  readJsonBody,
  unreadableAnswerText,
  type RequestOptions,
} from './request';
import { optionalTextOf, recordOf } from '../lib/readers';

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

/** A refusal outside 2xx: `text` is its message, the body's `code` (as text) goes with it. */
export const refusal = (status: number, text: string, body: AnswerBody): FeedbackApiError =>
  new FeedbackApiError(text, status, optionalTextOf(body.code));

/** A 2xx answer that holds none of what a load asked for: the platform's error or reason, else why. */
export const noDataRefusal = (status: number, body: AnswerBody): FeedbackApiError =>
  refusal(status, noDataText(body), body);

/**
 * A received answer as a record, or the failure it is: a 2xx answer whose body is not empty and not
 * JSON (an HTML page from a proxy) is a failure, not an empty answer.
 */
export async function answerBody(response: Response): Promise<AnswerBody | FeedbackApiError> {
  const parsed = await readJsonBody(response);
  if (parsed === undefined && isSuccessStatus(response.status)) {
    return new FeedbackApiError(unreadableAnswerText(response.status), response.status);
  }
  return recordOf(parsed);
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
  return (await acceptedAnswer(path, options)).body;
}

/** As `fetchFeedbackApi`, for a load: a 2xx body that holds none of `fields` of a usable type raises FeedbackApiError too. */
export async function fetchFeedbackData(
  path: string,
  fields: DataFields,
  options: RequestOptions = {},
): Promise<AnswerBody> {
  const { status, body } = await acceptedAnswer(path, options);
  if (!holdsData(body, fields)) throw noDataRefusal(status, body);
  return body;
}

async function acceptedAnswer(path: string, options: RequestOptions) {
  const { headers, ...rest } = options;
  const response = await fetchUncached(API_BASE + path, { ...rest, headers: buildHeaders(headers) });
  const body = await answerBody(response);
  if (body instanceof FeedbackApiError) throw body;
  if (!isSuccessStatus(response.status))
    throw refusal(response.status, failureText(response.status, body), body);
  if (body.ok === false) {
    const text = body.error ? failureText(response.status, { error: body.error }) : '请求失败';
    throw refusal(response.status, text, body);
  }
  return { status: response.status, body };
}
