// GET requests answered by a worker: the page's main thread only posts a batch of requests and
// receives the answers' texts, instead of running each request and reading each answer itself.
// Where no worker can run (tests, views without workers) the batch is fetched here, with the same
// outcome.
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

let worker: Worker | null | undefined;
let lastId = 0;
const waiting = new Map<number, (answers: OffThreadAnswer[]) => void>();

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    const started = new RequestWorker();
    started.onmessage = ({ data }: MessageEvent<WorkerReply>) => {
      const settle = waiting.get(data.id);
      waiting.delete(data.id);
      settle?.(data.answers);
    };
    return started;
  } catch {
    return null;
  }
}

/**
 * GETs every request and answers their outcomes in the same order once all have arrived; rejects
 * when `signal` aborts first.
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
    waiting.set(id, (answers) => {
      signal?.removeEventListener('abort', cancel);
      resolve(answers);
    });
    signal?.addEventListener('abort', cancel, { once: true });
    requester.postMessage({ id, requests } satisfies WorkerMessage);
  });
}

/** One GET off the main thread; rejects when no answer arrives or `signal` aborts. */
export async function fetchTextOffThread(request: OffThreadRequest, signal?: AbortSignal) {
  const [answer] = await fetchTextsOffThread([request], signal);
  if ('error' in answer) throw new Error(answer.error);
  return answer;
}
