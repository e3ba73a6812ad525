// A project's live execution events: the streamed request read frame by frame, a watchdog for
// silence, and a one-way switch to the caller's polling (with an optional recovery snapshot) when
// the stream cannot be used.
import { API_BASE } from './config';
import { enc } from './conventions';
import { fetchUncached } from './fetchText';
import {
  dedupeBySeq,
  parseStreamFrame,
  snapshotEvents,
  splitFrames,
  type ExecutionEvent,
  type StreamFrame,
} from './eventStreamFrames';
import { getExecutionRecovery, type ExecutionRecovery } from './executionRecovery';
import { buildHeaders, isSuccessStatus } from './request';

export type { ExecutionEvent } from './eventStreamFrames';

export type StreamStatus = 'connecting' | 'live' | 'polling' | 'offline';

export interface ExecutionStreamOptions {
  onEvent: (event: ExecutionEvent) => void;
  onStatus: (status: StreamStatus) => void;
  poll?: () => unknown;
  pollIntervalMs?: number;
  onRecovery?: (recovery: ExecutionRecovery) => void;
}

export const DEFAULT_POLL_INTERVAL_MS = 3500;
export const MIN_POLL_INTERVAL_MS = 1000;
export const WATCHDOG_INTERVAL_MS = 5000;
export const HEARTBEAT_TIMEOUT_MS = 45000;

/** Calls `poll` now and every period; its failures, thrown or rejected, are ignored. Answers stop. */
export function startPolling(poll: () => unknown, intervalMs: number): () => void {
  const run = () => {
    try {
      Promise.resolve(poll()).catch(() => {});
    } catch {
      // A failing refresh is retried by the next period.
    }
  };
  run();
  const timer = setInterval(run, intervalMs);
  return () => clearInterval(timer);
}

/** Follows one project's events until the answered function is called; never raises. */
export function subscribeExecutionEvents(pid: string, options: ExecutionStreamOptions): () => void {
  const { onEvent, onStatus, poll, onRecovery } = options;
  const pollIntervalMs = Math.max(MIN_POLL_INTERVAL_MS, options.pollIntervalMs ?? DEFAULT_POLL_INTERVAL_MS);
  const delivered = new Set<number>();
  const request = new AbortController();
  // The stream's recovery snapshot, cancelled with the subscription.
  const recoveryRequest = new AbortController();
  let lastFrameAt = Date.now();
  let closed = false;
  let fallbackStarted = false;
  let stopPolling: (() => void) | undefined;
  const stopped = () => closed || fallbackStarted;

  const watchdog = setInterval(() => {
    if (Date.now() - lastFrameAt > HEARTBEAT_TIMEOUT_MS) fallBack();
  }, WATCHDOG_INTERVAL_MS);

  function fallBack(): void {
    if (stopped()) return;
    fallbackStarted = true;
    clearInterval(watchdog);
    request.abort();
    onStatus('offline');
    onStatus('polling');
    if (poll) stopPolling = startPolling(poll, pollIntervalMs);
    if (onRecovery) {
      void getExecutionRecovery(pid, recoveryRequest.signal).then((recovery) => {
        if (!closed) onRecovery(recovery);
      });
    }
  }

  function handleFrame(text: string): void {
    const frame = parseStreamFrame(text);
    if (!frame) return;
    lastFrameAt = Date.now();
    if (frame.event === 'heartbeat') return onStatus('live');
    if (frame.event === 'offline') return fallBack();
    const batch = batchOf(frame);
    if (batch.length === 0) return;
    for (const event of dedupeBySeq(batch, delivered)) onEvent(event);
    onStatus('live');
  }

  async function read(body: ReadableStream<Uint8Array>): Promise<void> {
    const reader = body.getReader();
    const decoder = new TextDecoder();
    let buffer = '';
    for (;;) {
      const { done, value } = await reader.read();
      if (stopped()) return;
      buffer += decoder.decode(value, { stream: !done });
      const { frames, rest } = splitFrames(buffer);
      buffer = rest;
      for (const frame of frames) {
        if (stopped()) return;
        handleFrame(frame);
      }
      if (done) break;
    }
    if (buffer.trim() && !stopped()) handleFrame(buffer);
    fallBack();
  }

  async function connect(): Promise<void> {
    try {
      const response = await fetchUncached(`${API_BASE}/api/v1/vra/execution/${enc(pid)}/events`, {
        method: 'GET',
        headers: buildHeaders(),
        signal: request.signal,
      });
      if (stopped()) return;
      if (!isSuccessStatus(response.status)) return fallBack();
      onStatus('connecting');
      if (!response.body) return fallBack();
      await read(response.body);
    } catch {
      fallBack();
    }
  }

  void connect();

  return () => {
    closed = true;
    clearInterval(watchdog);
    request.abort();
    recoveryRequest.abort();
    stopPolling?.();
  };
}

function batchOf(frame: StreamFrame): ExecutionEvent[] {
  if (frame.event === 'state_snapshot') return snapshotEvents(frame.data);
  return frame.envelope ? [frame.envelope] : [];
}
