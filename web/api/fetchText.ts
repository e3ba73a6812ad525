// One GET request read as text, and the messages by which the page hands such requests to the
// request worker and receives their answers.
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

/** One request as `fetch` makes it; also the worker's own way of answering. */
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
