import { afterEach, describe, expect, it, vi } from 'vitest';
import type { WorkerMessage, WorkerReply } from './fetchText';

/** A request the stand-in for `fetch` received: the test answers, fails or watches it. */
class HeldFetch {
  static sent: HeldFetch[] = [];
  answered = false;
  answer!: (status: number, text: string) => void;
  fail!: () => void;
  constructor(
    readonly url: string,
    readonly init: RequestInit,
  ) {}
  get aborted() {
    return this.init.signal?.aborted === true;
  }
  get headers() {
    return new Headers(this.init.headers);
  }
}

function heldFetch(url: string, init: RequestInit) {
  const request = new HeldFetch(url, init);
  HeldFetch.sent.push(request);
  return new Promise<Response>((resolve, reject) => {
    request.answer = (status, text) => {
      request.answered = true;
      resolve(new Response(text, { status }));
    };
    request.fail = () => reject(new TypeError('Failed to fetch'));
    init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
  });
}

// The worker's script runs in this test's global scope: its messages go to `self.onmessage`, and
// its replies to `self.postMessage`.
async function startWorker() {
  const replies: WorkerReply[] = [];
  HeldFetch.sent = [];
  vi.stubGlobal('fetch', heldFetch);
  vi.stubGlobal('postMessage', (reply: WorkerReply) => replies.push(reply));
  vi.resetModules();
  await import('./fetchWorker');
  const send = (message: WorkerMessage) =>
    (self.onmessage as (event: { data: WorkerMessage }) => void)({ data: message });
  const waiting = () => HeldFetch.sent.filter((request) => !request.answered && !request.aborted);
  /** Answers the oldest request not yet answered, or the newest one. */
  const answerNext = async (newest = false) => {
    const request = newest ? waiting().at(-1)! : waiting()[0];
    request.answer(200, `answer of ${request.url}`);
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  const urls = () => HeldFetch.sent.map((request) => request.url);
  return { replies, sent: HeldFetch.sent, urls, send, answerNext };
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
    expect(worker.urls()).toEqual(['/r1', '/r2', '/r3', '/r4', '/r5', '/r6']);
    expect(worker.sent[0].headers.get('content-type')).toBe('application/json');
    // never waiting behind an earlier request of the same address in the browser's cache
    expect(worker.sent.map(({ init }) => init.cache)).toEqual(Array(6).fill('no-store'));
    for (let i = 0; i < 5; i += 1) await worker.answerNext();
    expect(worker.sent).toHaveLength(8);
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
    expect(worker.sent).toHaveLength(6);
    expect(worker.sent.every((sent) => sent.aborted)).toBe(true);
    worker.send({ id: 2, requests: [request(9)] });
    expect(worker.urls().slice(6)).toEqual(['/r9']);
    await worker.answerNext(true);
    expect(worker.replies.map((reply) => reply.id)).toEqual([2]);
  });

  it('answers a refusal with its status and text, and a request that reached no server as a failure', async () => {
    const worker = await startWorker();
    worker.send({ id: 1, requests: [request(1), request(2)] });
    worker.sent[0].answer(500, '<html>busy</html>');
    worker.sent[1].fail();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(worker.replies).toEqual([
      { id: 1, answers: [{ status: 500, text: '<html>busy</html>' }, { error: 'Failed to fetch' }] },
    ]);
  });
});
