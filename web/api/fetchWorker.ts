// Runs inside a worker: answers the page's batches of GET requests with each answer's status and
// text, so that running requests and reading answers costs the page's main thread nothing.
// At most six requests run at once, as many as the browser keeps connections to one host; the rest
// wait here in order. A burst of reloads thus waits its turn instead of exhausting the browser's
// budget of outstanding requests, which would fail them.
import {
  fetchText,
  type OffThreadAnswer,
  type OffThreadRequest,
  type WorkerMessage,
  type WorkerReply,
} from './fetchText';

interface Job {
  batch: number;
  request: OffThreadRequest;
  done: (answer: OffThreadAnswer) => void;
}

const MAX_RUNNING = 6;
const scope = self as unknown as {
  onmessage: ((message: MessageEvent<WorkerMessage>) => void) | null;
  postMessage: (reply: WorkerReply) => void;
};
const queue: Job[] = [];
const running = new Map<Job, AbortController>();

function startQueued(): void {
  while (running.size < MAX_RUNNING && queue.length > 0) {
    const job = queue.shift()!;
    const request = new AbortController();
    running.set(job, request);
    void fetchText(job.request, request.signal).then((answer) => {
      running.delete(job);
      job.done(answer);
      startQueued();
    });
  }
}

function answerBatch(id: number, requests: OffThreadRequest[]): void {
  const answers: OffThreadAnswer[] = [];
  let left = requests.length;
  if (left === 0) return scope.postMessage({ id, answers });
  requests.forEach((request, i) =>
    queue.push({
      batch: id,
      request,
      done: (answer) => {
        answers[i] = answer;
        left -= 1;
        if (left === 0) scope.postMessage({ id, answers });
      },
    }),
  );
  startQueued();
}

function cancelBatch(id: number): void {
  for (let i = queue.length - 1; i >= 0; i -= 1) if (queue[i].batch === id) queue.splice(i, 1);
  for (const [job, request] of running) if (job.batch === id) request.abort();
}

scope.onmessage = ({ data }) =>
  'cancel' in data ? cancelBatch(data.id) : answerBatch(data.id, data.requests);
