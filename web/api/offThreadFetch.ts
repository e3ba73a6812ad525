// GET requests answered by a worker: the page's main thread only posts a batch of requests and
// receives the answers' texts, instead of running each request and reading each answer itself.
// Where no worker can run (tests, views without workers), or once the worker has failed, the batch is
// fetched here, with the same outcome.
import RequestWorker from './fetchWorker?worker&inline';
import {
  fetchText,
  type OffThreadAnswer,
  type OffThreadRequest,
  type WorkerMessage,
  type WorkerReply,
} from './fetchText';

export type { OffThreadAnswer, OffThreadRequest } from './fetchText';

const aborted = () => new DOMException('The requests were cancelled.', 'AbortError');

/** The failure of every request the worker had not answered when it failed. */
export const WORKER_FAILED_TEXT = '后台请求线程意外停止，请重试';

interface Waiting {
  resolve: (answers: OffThreadAnswer[]) => void;
  reject: (failure: Error) => void;
}

let worker: Worker | null | undefined;
let lastId = 0;
const waiting = new Map<number, Waiting>();

/**
 * A worker that fails (an error it did not catch, a reply that cannot be read) fails every request
 * it holds and is not used again: the page then fetches for itself.
 */
function failWorker(failed: Worker): void {
  failed.terminate();
  if (worker === failed) worker = null;
  const pending = [...waiting.values()];
  waiting.clear();
  for (const { reject } of pending) reject(new Error(WORKER_FAILED_TEXT));
}

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    const started = new RequestWorker();
    started.onmessage = ({ data }: MessageEvent<WorkerReply>) => {
      const request = waiting.get(data.id);
      waiting.delete(data.id);
      request?.resolve(data.answers);
    };
    started.onerror = (event) => {
      event.preventDefault();
      failWorker(started);
    };
    started.onmessageerror = () => failWorker(started);
    return started;
  } catch {
    return null;
  }
}

/**
 * The request with its URL made absolute against the page: the worker runs from a script of its own
 * address, against which a path (an empty API base) would not resolve to the page's origin.
 */
const againstPage = (request: OffThreadRequest): OffThreadRequest => ({
  ...request,
  url: new URL(request.url, window.location.href).href,
});

/**
 * GETs every request and answers their outcomes in the same order once all have arrived; rejects
 * when `signal` aborts first, or when the worker fails before answering.
 */
export function fetchTextsOffThread(
  requests: OffThreadRequest[],
  signal?: AbortSignal,
): Promise<OffThreadAnswer[]> {
  if (signal?.aborted) return Promise.reject(aborted());
  if (worker === undefined) worker = startWorker();
  const requester = worker;
  if (!requester) {
    return Promise.all(requests.map((request) => fetchText(request, signal))).then((answers) => {
      if (signal?.aborted) throw aborted();
      return answers;
    });
  }
  const id = ++lastId;
  return new Promise((resolve, reject) => {
    const cancel = () => {
      waiting.delete(id);
      requester.postMessage({ id, cancel: true } satisfies WorkerMessage);
      reject(aborted());
    };
    const settled = () => signal?.removeEventListener('abort', cancel);
    waiting.set(id, {
      resolve: (answers) => {
        settled();
        resolve(answers);
      },
      reject: (failure) => {
        settled();
        reject(failure);
      },
    });
    signal?.addEventListener('abort', cancel, { once: true });
    requester.postMessage({ id, requests: requests.map(againstPage) } satisfies WorkerMessage);
  });
}

/** One GET off the main thread; rejects when no answer arrives or `signal` aborts. */
export async function fetchTextOffThread(request: OffThreadRequest, signal?: AbortSignal) {
  const [answer] = await fetchTextsOffThread([request], signal);
  if ('error' in answer) throw new Error(answer.error);
  return answer;
}
