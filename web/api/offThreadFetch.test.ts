import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { WorkerMessage } from './fetchText';

/** A stand-in for the request worker: records what the page posts and lets the test reply or fail. */
class FakeWorker {
  static started: FakeWorker[] = [];
  posted: WorkerMessage[] = [];
  terminated = false;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: ((event: { preventDefault: () => void }) => void) | null = null;
  onmessageerror: (() => void) | null = null;
  constructor() {
    FakeWorker.started.push(this);
  }
  postMessage(message: WorkerMessage) {
    this.posted.push(message);
  }
  terminate() {
    this.terminated = true;
  }
  fail(kind: 'error' | 'messageerror') {
    if (kind === 'error') this.onerror?.({ preventDefault: () => undefined });
    else this.onmessageerror?.();
  }
}
vi.mock('./fetchWorker?worker&inline', () => ({ default: FakeWorker }));

async function loadOffThread() {
  vi.resetModules();
  FakeWorker.started = [];
  vi.stubGlobal('Worker', FakeWorker);
  return import('./offThreadFetch');
}

const request = (url: string) => ({ url, headers: [] as [string, string][] });

beforeEach(() =>
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response('page answer', { status: 200 })),
  ),
);
afterEach(() => vi.unstubAllGlobals());

describe('requests off the main thread', () => {
  it('hands the worker URLs made absolute against the page, as an empty API base needs', async () => {
    const { fetchTextsOffThread } = await loadOffThread();
    void fetchTextsOffThread([
      request('/api/v1/vra/tasks/executions'),
      request('https://p.example/api/v1/vra/x'),
    ]);
    const [message] = FakeWorker.started[0].posted;
    expect('requests' in message && message.requests.map(({ url }) => url)).toEqual([
      `${window.location.origin}/api/v1/vra/tasks/executions`,
      'https://p.example/api/v1/vra/x',
    ]);
  });

  it.each(['error', 'messageerror'] as const)(
    'fails every waiting request when the worker reports %s, then fetches on the page',
    async (kind) => {
      const { fetchTextsOffThread, fetchTextOffThread, WORKER_FAILED_TEXT } = await loadOffThread();
      const first = fetchTextsOffThread([request('/a'), request('/b')]);
      const second = fetchTextOffThread(request('/c'));
      const [started] = FakeWorker.started;
      started.fail(kind);
      await expect(first).rejects.toThrow(WORKER_FAILED_TEXT);
      await expect(second).rejects.toThrow(WORKER_FAILED_TEXT);
      expect(started.terminated).toBe(true);

      await expect(fetchTextOffThread(request('/d'))).resolves.toEqual({ status: 200, text: 'page answer' });
      expect(FakeWorker.started).toHaveLength(1);
      expect(fetch).toHaveBeenCalledWith('/d', expect.objectContaining({ method: 'GET' }));
    },
  );

  it('answers a batch from the worker reply, in request order', async () => {
    const { fetchTextsOffThread } = await loadOffThread();
    const answers = fetchTextsOffThread([request('/a'), request('/b')]);
    const [started] = FakeWorker.started;
    const reply = [{ status: 200, text: 'A' }, { error: 'Failed to fetch' }];
    started.onmessage?.({ data: { id: started.posted[0].id, answers: reply } });
    await expect(answers).resolves.toEqual(reply);
  });
});
