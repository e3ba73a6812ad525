import { afterEach, describe, expect, it, vi } from 'vitest';
import { NETWORK_FAILED_TEXT, type WorkerMessage, type WorkerReply } from './fetchText';

/** A stand-in for XMLHttpRequest: records each request; the test answers, fails or watches it. */
class FakeXhr {
  static sent: FakeXhr[] = [];
  url = '';
  headers = new Map<string, string>();
  aborted = false;
  status = 0;
  responseText = '';
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  onabort: (() => void) | null = null;
  open(_method: string, url: string) {
    this.url = url;
  }
  setRequestHeader(name: string, value: string) {
    this.headers.set(name, value);
  }
  send() {
    FakeXhr.sent.push(this);
  }
  abort() {
    this.aborted = true;
    this.onabort?.();
  }
  answer(status: number, text: string) {
    this.status = status;
    this.responseText = text;
    this.onload?.();
  }
}

// The worker's script runs in this test's global scope: its messages go to `self.onmessage`, and
// its replies to `self.postMessage`.
async function startWorker() {
  const replies: WorkerReply[] = [];
  FakeXhr.sent = [];
  vi.stubGlobal('XMLHttpRequest', FakeXhr);
  vi.stubGlobal('postMessage', (reply: WorkerReply) => replies.push(reply));
  vi.resetModules();
  await import('./fetchWorker');
  const send = (message: WorkerMessage) =>
    (self.onmessage as (event: { data: WorkerMessage }) => void)({ data: message });
  const waiting = () => FakeXhr.sent.filter((xhr) => xhr.status === 0 && !xhr.aborted);
  /** Answers the oldest request not yet answered, or the newest one. */
  const answerNext = async (newest = false) => {
    const xhr = newest ? waiting().at(-1)! : waiting()[0];
    xhr.answer(200, `answer of ${xhr.url}`);
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  const urls = () => FakeXhr.sent.map((xhr) => xhr.url);
  return { replies, sent: FakeXhr.sent, urls, send, answerNext };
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
    expect(worker.sent.every((xhr) => xhr.aborted)).toBe(true);
    worker.send({ id: 2, requests: [request(9)] });
    expect(worker.urls().slice(6)).toEqual(['/r9']);
    await worker.answerNext(true);
    expect(worker.replies.map((reply) => reply.id)).toEqual([2]);
  });

  it('answers a refusal with its status and text, and a request that reached no server as a failure', async () => {
    const worker = await startWorker();
    worker.send({ id: 1, requests: [request(1), request(2)] });
    worker.sent[0].answer(500, '<html>busy</html>');
    worker.sent[1].onerror!();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(worker.replies).toEqual([
      { id: 1, answers: [{ status: 500, text: '<html>busy</html>' }, { error: NETWORK_FAILED_TEXT }] },
    ]);
  });
});
