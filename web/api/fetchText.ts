// One GET request read as text, by the page or by the request worker, and
// the messages by which the page hands such requests to the worker and receives their answers.
import { errorMessage } from './conventions';

export interface OffThreadRequest {
  url: string;
  headers: [string, string][];
}
/** The status and text of one answer, or why none arrived. */
export type OffThreadAnswer = { status: number; text: string } | { error: string };

export type WorkerMessage = { id: number; requests: OffThreadRequest[] } | { id: number; cancel: true };
export interface WorkerReply {
  id: number;
  answers: OffThreadAnswer[];
}

/**
 * Every request to the platform, made by the page or by the request worker, goes through here: never
 * from or into the browser's HTTP cache. The platform's lists change at every event, and both
 * Chromium's cache and WebKitGTK's XMLHttpRequest hold a request back until an earlier one of the
 * same address has answered (Chromium gives up after 20 s): a reload would queue behind the load it
 * was meant to overtake, and behind a request that never answers for good.
 */
export const fetchUncached = (url: string, init: RequestInit = {}): Promise<Response> =>
  fetch(url, { ...init, cache: 'no-store' });

/** One GET as `fetchUncached` makes it, read as text; a failure to answer gives its reason. */
export async function fetchText(
  { url, headers }: OffThreadRequest,
  signal?: AbortSignal,
): Promise<OffThreadAnswer> {
  try {
    const response = await fetchUncached(url, { method: 'GET', headers, ...(signal && { signal }) });
    return { status: response.status, text: await response.text() };
  } catch (error) {
    return { error: errorMessage(error) };
  }
}
