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
 * One GET as `fetch` makes it, by the page or by the request worker. Never from or into the
 * browser's HTTP cache: the platform's lists change at every event, and a cached request waits for
 * an earlier request of the same address to answer first (in Chromium up to 20 s behind one that
 * never answers), so a reload would queue behind the load it was meant to overtake. XMLHttpRequest
 * offers no such choice.
 */
export async function fetchText(
  { url, headers }: OffThreadRequest,
  signal?: AbortSignal,
): Promise<OffThreadAnswer> {
  try {
    const response = await fetch(url, {
      method: 'GET',
      headers,
      cache: 'no-store',
      ...(signal && { signal }),
    });
    return { status: response.status, text: await response.text() };
  } catch (error) {
    return { error: errorMessage(error) };
  }
}
