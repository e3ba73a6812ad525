import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ACTIVE_DEMAND_KEY,
  ACTIVE_DEMAND_TITLE_KEY,
  ACTIVE_PID_KEY,
  normalizeActiveDemand,
  saveActiveDemand,
  type ActiveDemand,
} from './activeDemand';
import {
  IMPLEMENT_BRIDGE_KEY,
  extractDemandTitle,
  parseImplementBridge,
  saveImplementBridge,
  takeImplementBridge,
} from './implementBridge';
import { buildImplementedRecord, implementedRecordKey, parseImplementedRecord } from './implementedRecord';

afterEach(() => vi.useRealTimers());

const demand = (fields: Partial<ActiveDemand>): ActiveDemand => ({
  demandId: '',
  sessionId: '',
  pid: '',
  goal: '',
  title: '',
  submittedAt: 1,
  ...fields,
});

describe('extractDemandTitle', () => {
  it.each([
    ['  订单导出 （讨论已对齐，按此目标实现）', '订单导出'],
    ['订单导出\n细节（讨论已对齐，按此目标实现）', ''],
    ['订单导出', ''],
    ['', ''],
    [undefined, ''],
  ])('%j gives %j', (goal, title) => {
    expect(extractDemandTitle(goal)).toBe(title);
  });
});

describe('implement bridge', () => {
  it('parses fields as text and derives a missing demand title from the goal', () => {
    const raw = JSON.stringify({
      sessionId: 's1',
      goal: '订单导出（讨论已对齐，按此目标实现）',
      demandId: 0,
    });
    expect(parseImplementBridge(raw)).toEqual({
      sessionId: 's1',
      goal: '订单导出（讨论已对齐，按此目标实现）',
      demandId: '',
      demandTitle: '订单导出',
    });
  });

  it.each(['', '{broken', '[1]', '42', 'null'])('gives empty fields for %j', (raw) => {
    expect(parseImplementBridge(raw)).toEqual({ sessionId: '', goal: '', demandId: '', demandTitle: '' });
  });

  it('is consumed exactly once, even when it cannot be parsed', () => {
    localStorage.setItem(IMPLEMENT_BRIDGE_KEY, '{broken');
    const empty = { sessionId: '', goal: '', demandId: '', demandTitle: '' };
    expect(takeImplementBridge()).toEqual(empty);
    expect(localStorage.getItem(IMPLEMENT_BRIDGE_KEY)).toBeNull();
    expect(takeImplementBridge()).toEqual(empty);
  });

  it('saves a stamped bridge that take then answers', () => {
    vi.useFakeTimers({ now: 1234 });
    saveImplementBridge({ sessionId: 's2', goal: 'g' });
    expect(JSON.parse(localStorage.getItem(IMPLEMENT_BRIDGE_KEY)!)).toEqual({
      sessionId: 's2',
      goal: 'g',
      at: 1234,
    });
    expect(takeImplementBridge()).toMatchObject({ sessionId: 's2', goal: 'g' });
  });

  it('answers empty fields when storage refuses access', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(takeImplementBridge().sessionId).toBe('');
  });
});

describe('active demand', () => {
  it('normalizes texts and replaces a non-numeric submittedAt by now', () => {
    vi.useFakeTimers({ now: 5000 });
    expect(
      normalizeActiveDemand({ demandId: 7, sessionId: null, pid: false, goal: 'g', submittedAt: '12' }),
    ).toEqual({ demandId: '7', sessionId: '', pid: '', goal: 'g', title: '', submittedAt: 5000 });
    expect(normalizeActiveDemand({ submittedAt: 12 }).submittedAt).toBe(12);
  });

  it('keeps earlier side keys when a later save has an empty title or pid', () => {
    saveActiveDemand(demand({ title: '旧标题', pid: 'p1' }));
    saveActiveDemand(demand({ demandId: 'd2' }));
    expect(JSON.parse(localStorage.getItem(ACTIVE_DEMAND_KEY)!)).toMatchObject({ demandId: 'd2', title: '' });
    expect(localStorage.getItem(ACTIVE_DEMAND_TITLE_KEY)).toBe('旧标题');
    expect(localStorage.getItem(ACTIVE_PID_KEY)).toBe('p1');
  });

  it('stops the remaining writes silently at a storage failure', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key) => {
      if (key === ACTIVE_DEMAND_TITLE_KEY) throw new Error('quota');
    });
    expect(() => saveActiveDemand(demand({ title: 't', pid: 'p' }))).not.toThrow();
    expect(setItem.mock.calls.map(([key]) => key)).toEqual([ACTIVE_DEMAND_KEY, ACTIVE_DEMAND_TITLE_KEY]);
  });
});

describe('implemented record', () => {
  it('builds the implemented form without empty paths', () => {
    expect(JSON.parse(buildImplementedRecord('p1', ['a', '', 'b'], 99))).toEqual({
      pid: 'p1',
      status: 'implemented',
      artifacts: [{ path: 'a' }, { path: 'b' }],
      acceptedAt: 99,
    });
  });

  it.each([
    [
      'the implemented form',
      JSON.stringify({
        pid: 'p1',
        status: 'implemented',
        artifacts: ['a.txt', { path: 'b.txt' }, { path: '' }, '', null],
      }),
      { pid: 'p1', implemented: true, artifacts: ['a.txt', 'b.txt'] },
    ],
    ['an object without pid', JSON.stringify({ status: 'implemented' }), null],
    ['JSON that is not an object', '42', { pid: '42', implemented: false, artifacts: [] }],
    ['the submitted form', 'proj-9', { pid: 'proj-9', implemented: false, artifacts: [] }],
    ['an empty text', '', null],
    [
      'an object with a time',
      JSON.stringify({ pid: 'p', acceptedAt: 5 }),
      { pid: 'p', implemented: false, artifacts: [], acceptedAt: 5 },
    ],
  ])('parses %s', (_name, raw, expected) => {
    expect(parseImplementedRecord(raw)).toEqual(expected);
  });

  it('round-trips what it builds', () => {
    expect(parseImplementedRecord(buildImplementedRecord('p2', ['x'], 7))).toEqual({
      pid: 'p2',
      implemented: true,
      artifacts: ['x'],
      acceptedAt: 7,
    });
  });

  it('keys by the trimmed session id, and not at all without one', () => {
    expect(implementedRecordKey(' s1 ')).toBe('kvq_implemented_s1');
    expect(implementedRecordKey('  ')).toBe('');
  });
});

describe('stored records with fields of other types', () => {
  const odd = {
    sessionId: { id: 's1' },
    goal: ['目标'],
    demandId: {},
    demandTitle: [],
    title: {},
    pid: ['p1'],
  };

  it('reads a bridge, an active demand and an implemented record without "[object Object]"', () => {
    expect(parseImplementBridge(JSON.stringify(odd))).toEqual({
      sessionId: '',
      goal: '',
      demandId: '',
      demandTitle: '',
    });
    expect(normalizeActiveDemand({ ...odd, submittedAt: 5 })).toEqual(demand({ submittedAt: 5 }));
    expect(parseImplementedRecord(JSON.stringify({ pid: { id: 'p1' }, status: 'implemented' }))).toBeNull();
    expect(
      parseImplementedRecord(
        JSON.stringify({ pid: 'p1', artifacts: [{ path: { name: 'a' } }, 7, null, 'b'] }),
      ),
    ).toEqual({ pid: 'p1', implemented: false, artifacts: ['b'] });
  });
});
