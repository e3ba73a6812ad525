import { describe, expect, it } from 'vitest';
import {
  dedupeBySeq,
  parseStreamFrame,
  snapshotEvents,
  splitFrames,
  toExecutionEvent,
} from './eventStreamFrames';

describe('splitFrames', () => {
  it('cuts complete frames at empty lines, CR LF alike, and keeps the unfinished rest', () => {
    expect(splitFrames('data: 1\n\ndata: 2\r\n\r\nevent: x\r\ndata: 3\n\r\ndata: 4\r\n')).toEqual({
      frames: ['data: 1', 'data: 2', 'event: x\r\ndata: 3'],
      rest: 'data: 4\r\n',
    });
    expect(splitFrames('data: 1\r\n\r')).toEqual({ frames: [], rest: 'data: 1\r\n\r' });
  });
});

describe('parseStreamFrame', () => {
  it.each([
    ['white space only', ' \r\n ', undefined],
    [
      'a heartbeat with data delivers nothing',
      'event: heartbeat\ndata: {"seq":1}',
      { event: 'heartbeat', data: { seq: 1 } },
    ],
    [
      'a bare data line with seq and no action',
      'data: {"seq":7}',
      { event: 'message', data: { seq: 7 }, envelope: { seq: 7, action: 'message' } },
    ],
    [
      'the event line names the default action',
      'event: task.start\ndata: {"seq":"3","actor":"a1"}',
      {
        event: 'task.start',
        data: { seq: '3', actor: 'a1' },
        envelope: { seq: 3, action: 'task.start', actor: 'a1' },
      },
    ],
    [
      'plain JSON without a data line is the data',
      ' {"seq":2,"action":"kickoff"} ',
      { event: 'message', data: { seq: 2, action: 'kickoff' }, envelope: { seq: 2, action: 'kickoff' } },
    ],
    ['an event line alone is data text', 'event: heartbeat', { event: 'message', data: 'event: heartbeat' }],
    ['data that is no JSON stays text', 'data: hello', { event: 'message', data: 'hello' }],
    ['an empty data line gives no data', 'event: ping\ndata:   ', { event: 'ping' }],
    [
      'several data lines join with LF; comments, ids and empty event names are skipped',
      ': hi\nid: 9\nevent:  \ndata: {"seq":1,\r\ndata:   "action":"a"}',
      { event: 'message', data: { seq: 1, action: 'a' }, envelope: { seq: 1, action: 'a' } },
    ],
    [
      'the data object`s event wins over the event line',
      'event: message\ndata: {"event":"state_snapshot","events":[]}',
      { event: 'state_snapshot', data: { event: 'state_snapshot', events: [] } },
    ],
    [
      'an offline frame carries no event',
      'data: {"event":"offline","seq":4}',
      { event: 'offline', data: { event: 'offline', seq: 4 } },
    ],
  ])('%s', (_case, frame, expected) => {
    const parsed = parseStreamFrame(frame);
    if (expected === undefined) expect(parsed).toBeUndefined();
    else expect(parsed).toEqual(expected);
  });
});

describe('toExecutionEvent', () => {
  it('takes the fields of their types only, from the record or from its nested data', () => {
    expect(
      toExecutionEvent(
        { seq: 5, phase: 1, actor: 'a', action: 7, detail: 'd', timestamp: '2026', data: { x: 1 }, extra: 1 },
        'message',
      ),
    ).toEqual({ seq: 5, actor: 'a', action: 'message', detail: 'd', timestamp: '2026', data: {} });
    expect(toExecutionEvent({ seq: '6', actor: {}, timestamp: {}, data: ['x'] }, 'message')).toEqual({
      seq: 6,
      action: 'message',
    });
    expect(
      toExecutionEvent({ data: { seq: 8, action: 'file.write', data: { owner: '执行' } } }, 'x'),
    ).toEqual({
      seq: 8,
      action: 'file.write',
      data: { owner: '执行' },
    });
  });

  it.each([
    // the event's data as sent, what pages get of it
    [
      { owner: '执行 Agent', detail: '写文件', evidence_id: 'ev-4', path: 'a.ts' },
      { owner: '执行 Agent', detail: '写文件', evidence_id: 'ev-4' },
    ],
    [
      { owner: 7, evidence_id: 42 },
      { owner: '7', evidence_id: '42' },
    ],
    [{ owner: { name: '执行' }, detail: ['d'], evidence_id: { id: 1 } }, {}],
    [{ owner: '', detail: null, evidence_id: 'ev 4' }, {}],
    [{ evidence_id: `<pre>${'x'.repeat(100_000)}</pre>` }, {}],
  ])('reads the data %j as %j', (data, read) => {
    expect(toExecutionEvent({ seq: 1, data }, 'message')?.data).toEqual(read);
  });

  it.each([
    ['text'],
    [null],
    [{ seq: 'twelve' }],
    [{ seq: Infinity }],
    [{ seq: null }],
    [{ seq: [3] }],
    [{ seq: '12abc' }],
    [{ seq: { valueOf: 'valueOf', toString: 'toString' } }],
    [{ data: 'x' }],
    [{ data: null }],
    [{ data: [{ seq: 1 }] }],
    // plain decimals only
    [{ seq: '0x10' }],
    [{ seq: '1e3' }],
  ])('gives no event for %j', (raw) => expect(toExecutionEvent(raw, 'message')).toBeUndefined());
});

describe('snapshotEvents and dedupeBySeq', () => {
  it.each([
    ['a list', [{ seq: 1 }, 'x', { seq: 2 }], [1, 2]],
    ['its events', { events: [{ seq: 3 }], data: [{ seq: 4 }] }, [3]],
    ['its data', { events: 'x', data: [{ seq: 4 }] }, [4]],
    ['anything else', { events: {} }, []],
  ])('reads the snapshot from %s', (_case, data, seqs) => {
    expect(snapshotEvents(data).map((event) => event.seq)).toEqual(seqs);
  });

  it('keeps new sequence numbers once, in batch order, and remembers them', () => {
    const delivered = new Set([2]);
    const batch = [3, 2, 1, 3, Number.NaN].map((seq) => ({ seq, action: 'a' }));
    expect(dedupeBySeq(batch, delivered).map((event) => event.seq)).toEqual([3, 1]);
    expect([...delivered]).toEqual([2, 3, 1]);
  });
});
