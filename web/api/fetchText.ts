// One GET request read as text, by the page (fetch) or by the request worker (XMLHttpRequest), and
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

/** One request as `fetch` makes it: the page's way, where no worker runs. */
export async function fetchText(
  { url, headers }: OffThreadRequest,
  signal?: AbortSignal,
): Promise<OffThreadAnswer> {
  try {
    const response = await fetch(url, { method: 'GET', headers, ...(signal && { signal }) });
    return { status: response.status, text: await response.text() };
  } catch (error) {
    return { error: errorMessage(error) };
  }
}

/** The failure of a request that reached no server (no connection, a refusal by CORS). */
export const NETWORK_FAILED_TEXT = '网络错误';
const CANCELLED_TEXT = 'The request was cancelled.';

/**
 * One request as XMLHttpRequest makes it: the worker's way. The browser hands a large body over to
 * XMLHttpRequest sooner than to `fetch`, whose body reaches the script as a stream: for an answer of
 * a few megabytes, tens of milliseconds sooner.
 */
export function xhrText({ url, headers }: OffThreadRequest, signal?: AbortSignal): Promise<OffThreadAnswer> {
  return new Promise((resolve) => {
    const request = new XMLHttpRequest();
    const cancel = () => request.abort();
    const settle = (answer: OffThreadAnswer) => {
      signal?.removeEventListener('abort', cancel);
      resolve(answer);
    };
    request.onload = () => settle({ status: request.status, text: request.responseText });
    request.onerror = () => settle({ error: NETWORK_FAILED_TEXT });
    request.onabort = () => settle({ error: CANCELLED_TEXT });
    try {
      request.open('GET', url);
      for (const [name, value] of headers) request.setRequestHeader(name, value);
      if (signal?.aborted) return settle({ error: CANCELLED_TEXT });
      signal?.addEventListener('abort', cancel, { once: true });
      request.send();
    } catch (error) {
      settle({ error: errorMessage(error) });
    }
  });
}
