import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { subscribeExecutionEvents, type ExecutionStreamOptions, type StreamStatus } from './eventStream';
import type { ExecutionEvent } from './eventStreamFrames';
import { setToken } from './tokenStore';

type FetchArgs = [string, RequestInit];

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

/** A platform whose event stream the test feeds chunk by chunk; an abort errors the body. */
function fakeStreamPlatform({ status = 200, recovery = deferred<Response>() } = {}) {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  const stream = deferred<Response>();
  const fetchMock = vi.fn((url: string, init: RequestInit) => {
    if (url.endsWith('/recovery')) return recovery.promise;
    init.signal?.addEventListener('abort', () => {
      const aborted = new DOMException('aborted', 'AbortError');
      stream.reject(aborted);
      try {
        controller.error(aborted);
      } catch {
        // The body had already ended.
      }
    });
    return stream.promise;
  });
  vi.stubGlobal('fetch', fetchMock);
  const bytes = new TextEncoder();
  return {
    fetchMock,
    answer: () => stream.resolve(new Response(body, { status })),
    push: (...chunks: (string | Uint8Array)[]) =>
      chunks.forEach((chunk) => controller.enqueue(typeof chunk === 'string' ? bytes.encode(chunk) : chunk)),
    end: () => controller.close(),
    recovery,
  };
}

function subscribe(extra: Partial<ExecutionStreamOptions> = {}) {
  const events: ExecutionEvent[] = [];
  const statuses: StreamStatus[] = [];
  const unsubscribe = subscribeExecutionEvents('p 1/2', {
    onEvent: (event) => events.push(event),
    onStatus: (status) => statuses.push(status),
    ...extra,
  });
  return { events, statuses, unsubscribe, seqs: () => events.map((event) => event.seq) };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  setToken('');
});

describe('the stream request', () => {
  it('asks for the encoded project with the platform headers, uncached, and reports nothing before the answer', async () => {
    setToken('tk-1');
    const platform = fakeStreamPlatform();
    const { statuses } = subscribe();
    await settle();
    expect(statuses).toEqual([]);
    const [url, init] = platform.fetchMock.mock.calls[0] as FetchArgs;
    expect(url).toBe('/api/v1/vra/execution/p%201%2F2/events');
    expect(init).toMatchObject({ method: 'GET', cache: 'no-store' });
    expect(Object.fromEntries(new Headers(init.headers))).toEqual({
      authorization: 'Bearer tk-1',
      'content-type': 'application/json',
    });
    platform.answer();
    await settle();
    expect(statuses).toEqual(['connecting']);
  });
});

describe('reading frames', () => {
  it('handles several frames of one chunk in order and a frame split over chunks once, when it ends', async () => {
    const platform = fakeStreamPlatform();
    const { events, statuses, seqs } = subscribe();
    platform.answer();
    platform.push('data: {"seq":1,"action":"kickoff"}\n\nevent: task\r\ndata: {"seq":2}\r\n\r\n');
    await settle();
    expect(seqs()).toEqual([1, 2]);
    expect(events[1].action).toBe('task');

    const detail = new TextEncoder().encode('data: {"seq":3,"detail":"写文件"}\n\n');
    const cut = detail.indexOf(0xe5) + 1; // inside the first character of 写
    platform.push(detail.slice(0, cut), detail.slice(cut, cut + 4));
    await settle();
    expect(seqs()).toEqual([1, 2]);
    platform.push(detail.slice(cut + 4));
    await settle();
    expect(events[2]).toEqual({ seq: 3, action: 'message', detail: '写文件' });
    expect(statuses).toEqual(['connecting', 'live', 'live', 'live']);
  });

  it('reports a heartbeat as live and delivers a repeated seq or a snapshot`s old events only once', async () => {
    const platform = fakeStreamPlatform();
    const { statuses, seqs } = subscribe();
    platform.answer();
    platform.push(
      'event: heartbeat\ndata: {"seq":9}\n\n',
      'data: {"seq":7}\n\n',
      'data: {"seq":7}\n\n',
      'event: state_snapshot\ndata: {"events":[{"seq":8},{"seq":7},{"seq":6},{"seq":8}]}\n\n',
      'data: not json\n\n',
    );
    await settle();
    expect(seqs()).toEqual([7, 8, 6]);
    expect(statuses).toEqual(['connecting', 'live', 'live', 'live', 'live']);
  });

  it('handles what is left when the body ends, then polls once for good', async () => {
    const platform = fakeStreamPlatform();
    const poll = vi.fn();
    const { statuses, seqs } = subscribe({ poll });
    platform.answer();
    platform.push('data: {"seq":1}\n\ndata: {"seq":2}');
    platform.end();
    await settle();
    expect(seqs()).toEqual([1, 2]);
    expect(statuses).toEqual(['connecting', 'live', 'live', 'offline', 'polling']);
    expect(poll).toHaveBeenCalledTimes(1);
  });
});

describe('the fallback to polling', () => {
  it('answers a refused stream with offline, polling, a poll at once and then every period (at least 1000 ms)', async () => {
    const platform = fakeStreamPlatform({ status: 404 });
    const poll = vi.fn();
    const { statuses } = subscribe({ poll, pollIntervalMs: 200 });
    platform.answer();
    await settle();
    expect(statuses).toEqual(['offline', 'polling']);
    expect(poll).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(999);
    expect(poll).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(poll).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['no answer at all', async () => {}],
    [
      'a last frame 10 s in',
      async (p: ReturnType<typeof fakeStreamPlatform>) => {
        p.answer();
        await vi.advanceTimersByTimeAsync(10_000);
        p.push('event: heartbeat\n\n'.replace('\n\n', '\ndata: {}\n\n'));
      },
    ],
  ])('falls back between 45 and 50 s of silence after %s', async (_case, start) => {
    const platform = fakeStreamPlatform();
    const { statuses } = subscribe();
    const began = Date.now();
    await start(platform);
    const lastSign = Date.now() - began;
    await vi.advanceTimersByTimeAsync(45_000 - 1);
    expect(statuses).not.toContain('offline');
    await vi.advanceTimersByTimeAsync(5_001);
    expect(statuses.slice(-2)).toEqual(['offline', 'polling']);
    expect(Date.now() - began - lastSign).toBeLessThanOrEqual(50_000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(statuses.at(-1)).toBe('polling');
  });

  it('starts only once when an offline event is followed by the end of the stream and the watchdog', async () => {
    const platform = fakeStreamPlatform();
    const poll = vi.fn();
    const { statuses } = subscribe({ poll, pollIntervalMs: 60_000 });
    platform.answer();
    platform.push('event: offline\ndata: {}\n\n', 'data: {"seq":1}\n\n');
    platform.end();
    await vi.advanceTimersByTimeAsync(55_000);
    expect(statuses).toEqual(['connecting', 'offline', 'polling']);
    expect(poll).toHaveBeenCalledTimes(1);
  });

  it('keeps polling when a refresh throws or rejects', async () => {
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    const platform = fakeStreamPlatform({ status: 500 });
    let polls = 0;
    // A plain function: a mock would observe, and so handle, the rejected promise itself.
    const poll = () => {
      polls += 1;
      if (polls === 1) throw new Error('boom');
      return Promise.reject(new Error('later'));
    };
    subscribe({ poll, pollIntervalMs: 1000 });
    platform.answer();
    await vi.advanceTimersByTimeAsync(2000);
    vi.useRealTimers();
    await new Promise((resolve) => setTimeout(resolve, 10));
    process.off('unhandledRejection', unhandled);
    expect(polls).toBe(3);
    expect(unhandled).not.toHaveBeenCalled();
  });

  it('hands the recovery snapshot to a subscriber that is still there', async () => {
    const platform = fakeStreamPlatform({ status: 503 });
    const onRecovery = vi.fn();
    subscribe({ onRecovery });
    platform.answer();
    await settle();
    expect(platform.fetchMock.mock.calls[1][0]).toBe('/api/v1/vra/execution/p%201%2F2/recovery');
    platform.recovery.resolve(new Response('{"note":"已接单"}', { status: 200 }));
    await settle();
    expect(onRecovery).toHaveBeenCalledWith({ ok: true, note: '已接单', snapshot: null });
  });
});

describe('unsubscribing', () => {
  it('stops the polling, cancels the recovery request and drops a recovery answer that comes later', async () => {
    const platform = fakeStreamPlatform({ status: 404 });
    const poll = vi.fn();
    const onRecovery = vi.fn();
    const { unsubscribe } = subscribe({ poll, onRecovery });
    platform.answer();
    await settle();
    const recoverySignal = () => platform.fetchMock.mock.calls[1][1]?.signal;
    expect(recoverySignal()?.aborted).toBe(false);
    unsubscribe();
    expect(recoverySignal()?.aborted).toBe(true);
    platform.recovery.resolve(new Response('{}', { status: 200 }));
    await vi.advanceTimersByTimeAsync(20_000);
    expect(poll).toHaveBeenCalledTimes(1);
    expect(onRecovery).not.toHaveBeenCalled();
  });

  it('makes no callback when the answer arrives after it, and aborts the request', async () => {
    const platform = fakeStreamPlatform();
    const { statuses, unsubscribe } = subscribe();
    unsubscribe();
    platform.answer();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(statuses).toEqual([]);
    expect((platform.fetchMock.mock.calls[0] as FetchArgs)[1].signal?.aborted).toBe(true);
  });
});
