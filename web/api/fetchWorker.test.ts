import { afterEach, describe, expect, it, vi } from 'vitest';
import type { WorkerMessage, WorkerReply } from './fetchText';

// The worker's script runs in this test's global scope: its messages go to `self.onmessage`, and
// its replies to `self.postMessage`.
async function startWorker() {
  const replies: WorkerReply[] = [];
  const answers: Array<() => void> = [];
  const fetchMock = vi.fn(
    (url: string, init: RequestInit) =>
      new Promise<Response>((resolve, reject) => {
        init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        answers.push(() => resolve(new Response(`answer of ${url}`, { status: 200 })));
      }),
  );
  vi.stubGlobal('fetch', fetchMock);
  vi.stubGlobal('postMessage', (reply: WorkerReply) => replies.push(reply));
  vi.resetModules();
  await import('./fetchWorker');
  const send = (message: WorkerMessage) =>
    (self.onmessage as (event: { data: WorkerMessage }) => void)({ data: message });
  /** Answers the oldest request not yet answered, or the newest one. */
  const answerNext = async (newest = false) => {
    (newest ? answers.pop() : answers.shift())!();
    await vi.waitFor(() => expect(fetchMock.mock.results.at(-1)).toBeDefined());
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { replies, fetchMock, send, answerNext };
}

const request = (n: number) => ({
  url: `/r${n}`,
  headers: [['content-type', 'application/json']] as [string, string][],
});

afterEach(() => {
  self.onmessage = null;
});

describe('request worker', () => {
  it('runs at most six requests at once and answers each batch whole, in request order', async () => {
    const worker = await startWorker();
    worker.send({ id: 1, requests: [1, 2, 3, 4, 5].map(request) });
    worker.send({ id: 2, requests: [6, 7, 8].map(request) });
    expect(worker.fetchMock.mock.calls.map(([url]) => url)).toEqual([
      '/r1',
      '/r2',
      '/r3',
      '/r4',
      '/r5',
      '/r6',
    ]);
    expect(new Headers(worker.fetchMock.mock.calls[0][1].headers).get('content-type')).toBe(
      'application/json',
    );
    for (let i = 0; i < 5; i += 1) await worker.answerNext();
    expect(worker.fetchMock).toHaveBeenCalledTimes(8);
    expect(worker.replies).toEqual([
      { id: 1, answers: [1, 2, 3, 4, 5].map((n) => ({ status: 200, text: `answer of /r${n}` })) },
    ]);
    for (let i = 0; i < 3; i += 1) await worker.answerNext();
    expect(worker.replies[1]).toEqual({
      id: 2,
      answers: [6, 7, 8].map((n) => ({ status: 200, text: `answer of /r${n}` })),
    });
  });

  it('cancelling a batch aborts its running requests and never sends its waiting ones', async () => {
    const worker = await startWorker();
    worker.send({ id: 1, requests: [1, 2, 3, 4, 5, 6, 7, 8].map(request) });
    worker.send({ id: 1, cancel: true });
    await new Promise((resolve) => setTimeout(resolve, 0));
    const signals = worker.fetchMock.mock.calls.map(([, init]) => init.signal!);
    expect(signals).toHaveLength(6);
    expect(signals.every((signal) => signal.aborted)).toBe(true);
    worker.send({ id: 2, requests: [request(9)] });
    expect(worker.fetchMock.mock.calls.map(([url]) => url).slice(6)).toEqual(['/r9']);
    await worker.answerNext(true);
    expect(worker.replies.map((reply) => reply.id)).toEqual([2]);
  });
});
