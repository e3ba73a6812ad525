// The platform as the board page reaches it through a browser, for tests on the page's own clock
// (fake timers). The browser runs at most six requests to the platform at once and queues the rest
// in order. A GET that may use the HTTP cache waits until the earlier request of the same address
// has answered, as Chromium's cache lets one request at a time write an entry (it gives up waiting
// after 20 s). A cancelled request leaves at once. `answerAfter` gives each request's delay in
// milliseconds (Infinity: never answered) and `reply` its status and body, made when it arrives;
// status 0 stands for a refused connection, which fails the request as the browser fails it.

const REQUESTS_AT_ONCE = 6;
const CACHE_LOCK_MS = 20_000;

export interface Reply {
  status: number;
  body: string;
}

const cancelledError = () => new DOMException('The request was cancelled.', 'AbortError');

/** A promise and the function that resolves it. */
function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

export function browserModel(
  answerAfter: (path: string, nth: number) => number,
  reply: (path: string, nth: number) => Reply,
) {
  let running = 0;
  const queue: { start: () => void; signal?: AbortSignal | null }[] = [];
  /** By address: settles once the last request that may use the cache entry has answered or left. */
  const entries = new Map<string, Promise<void>>();
  const counts = new Map<string, number>();

  const startQueued = () => {
    while (running < REQUESTS_AT_ONCE && queue.length > 0) {
      const next = queue.shift()!;
      if (next.signal?.aborted) continue;
      running += 1;
      next.start();
    }
  };

  /** Settles after `ms`, or never when it is not finite; rejects when `signal` aborts first. */
  const wait = (until: Promise<unknown>, signal?: AbortSignal | null) =>
    new Promise<void>((resolve, reject) => {
      if (signal?.aborted) return reject(cancelledError());
      signal?.addEventListener('abort', () => reject(cancelledError()), { once: true });
      void until.then(() => resolve());
    });
  const after = (ms: number) =>
    new Promise<void>((resolve) => {
      if (Number.isFinite(ms)) setTimeout(resolve, ms);
    });

  async function sendNow(path: string, signal?: AbortSignal | null): Promise<Response> {
    const turn = deferred();
    queue.push({ start: turn.resolve, signal });
    startQueued();
    await wait(turn.promise, signal);
    try {
      const nth = (counts.get(path) ?? 0) + 1;
      counts.set(path, nth);
      // The platform reads its state as the request arrives; the answer comes `answerAfter` later.
      const { status, body } = reply(path, nth);
      await wait(after(answerAfter(path, nth)), signal);
      if (status === 0) throw new TypeError('Failed to fetch');
      return new Response(body, { status });
    } finally {
      running -= 1;
      startQueued();
    }
  }

  return async function fetchModel(url: string, init: RequestInit = {}): Promise<Response> {
    const path = new URL(url, 'http://platform').pathname;
    if (init.cache === 'no-store') return sendNow(path, init.signal);
    const earlier = entries.get(url) ?? Promise.resolve();
    const mine = deferred();
    entries.set(url, mine.promise);
    try {
      await wait(Promise.race([earlier, after(CACHE_LOCK_MS)]), init.signal);
      return await sendNow(path, init.signal);
    } finally {
      // One that leaves while waiting lets the next go only when the one before it would have.
      if (init.signal?.aborted) void earlier.then(mine.resolve);
      else mine.resolve();
    }
  };
}
