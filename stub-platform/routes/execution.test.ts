// @vitest-environment node
import { EventEmitter } from 'node:events';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseStreamFrame, snapshotEvents, splitFrames } from '../../web/api/eventStreamFrames';
import { register as registerExecution } from './execution.mjs';
import { stubWith } from './stubCall';

type Stream = (req: unknown, res: unknown) => void;

/** A response that keeps what the stream writes. */
function fakeResponse() {
  const written: string[] = [];
  const res = Object.assign(new EventEmitter(), {
    writeHead: vi.fn(),
    write: (text: string) => written.push(text) > 0,
  });
  const frames = () => splitFrames(written.join('')).frames.map((frame) => parseStreamFrame(frame)!);
  return { res, frames };
}

async function openStream(pid: string) {
  const { call } = stubWith({ tk: { user_id: 'u1', enterprise: { id: 'e1' } } }, registerExecution);
  const open = async () => {
    const stream = (await call('tk', 'GET', `/api/v1/vra/execution/${pid}/events`)) as unknown as Stream;
    const response = fakeResponse();
    stream({}, response.res);
    return response;
  };
  return { call, open };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('stub execution stream', () => {
  it('opens with a heartbeat and the run so far, then one framed event per step and heartbeats', async () => {
    const { open } = await openStream('p1');
    const { res, frames } = await open();
    expect(res.writeHead).toHaveBeenCalledWith(
      200,
      expect.objectContaining({ 'Content-Type': expect.stringMatching(/^text\/event-stream/) }),
    );
    const [heartbeat, snapshot] = frames();
    expect(heartbeat.event).toBe('heartbeat');
    expect(snapshot.event).toBe('state_snapshot');
    expect(snapshotEvents(snapshot.data)).toEqual([
      expect.objectContaining({ seq: 1, action: 'kickoff', actor: '澄枢总指挥' }),
    ]);

    await vi.advanceTimersByTimeAsync(6 * 1500);
    const live = frames().slice(2);
    expect(live.map((frame) => frame.envelope?.seq)).toEqual([2, 3, 4, 5, 6, 7]);
    expect(live.map((frame) => frame.envelope?.action)).toEqual([
      'task.enqueue',
      'team.assign',
      'file.write',
      'artifact.ready',
      'test.report',
      'settle',
    ]);

    await vi.advanceTimersByTimeAsync(15_000 - 6 * 1500);
    expect(frames().at(-1)?.event).toBe('heartbeat');
    const count = frames().length;
    res.emit('close');
    await vi.advanceTimersByTimeAsync(60_000);
    expect(frames()).toHaveLength(count);
  });

  it('gives a later connection the whole run as its snapshot', async () => {
    const { open, call } = await openStream('p 2');
    (await open()).res.emit('close');
    await vi.advanceTimersByTimeAsync(20_000);
    const [, snapshot] = (await open()).frames();
    expect(snapshotEvents(snapshot.data).map((event) => event.seq)).toEqual([1, 2, 3, 4, 5, 6, 7]);
    const [, recovery] = await call('tk', 'GET', '/api/v1/vra/execution/p%202/recovery');
    expect(recovery).toMatchObject({ ok: true, snapshot: { project_status: 'settled', task_count: 3 } });
  });

  it('refuses a caller who is not signed in', async () => {
    const { call } = await openStream('p1');
    expect((await call('', 'GET', '/api/v1/vra/execution/p1/events'))[0]).toBe(401);
  });
});
