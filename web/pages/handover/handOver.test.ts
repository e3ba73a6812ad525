import { afterEach, describe, expect, it, vi } from 'vitest';
import { ACTIVE_DEMAND_KEY } from './activeDemand';
import { recordImplementHandOver } from './handOver';
import { IMPLEMENT_BRIDGE_KEY } from './implementBridge';

afterEach(() => vi.useRealTimers());

const stored = () => JSON.parse(localStorage.getItem(ACTIVE_DEMAND_KEY) ?? 'null');

describe('recordImplementHandOver', () => {
  it('merges a demand bridge into the stored record, keeping its project and goal', () => {
    vi.useFakeTimers({ now: 777 });
    const bridge = JSON.stringify({
      sessionId: '',
      goal: '导出（讨论已对齐，按此目标实现）',
      demandId: 'd9',
      demandTitle: '',
    });
    localStorage.setItem(IMPLEMENT_BRIDGE_KEY, bridge);
    localStorage.setItem(
      ACTIVE_DEMAND_KEY,
      JSON.stringify({
        demandId: 'd1',
        sessionId: 's-old',
        pid: 'p1',
        goal: 'old goal',
        title: 'old',
        submittedAt: 1,
      }),
    );
    recordImplementHandOver();
    expect(stored()).toEqual({
      demandId: 'd9',
      sessionId: 's-old',
      pid: 'p1',
      goal: 'old goal',
      title: '导出',
      submittedAt: 777,
    });
    expect(localStorage.getItem(IMPLEMENT_BRIDGE_KEY)).toBe(bridge);
  });

  it('prefers the given fields over the bridge', () => {
    localStorage.setItem(
      IMPLEMENT_BRIDGE_KEY,
      JSON.stringify({ sessionId: 'sb', demandId: 'db', demandTitle: 'tb' }),
    );
    recordImplementHandOver({ sessionId: 's', demandTitle: 't' });
    expect(stored()).toMatchObject({ sessionId: 's', demandId: 'db', title: 't' });
  });

  it('stores an all-empty record without a bridge or a stored record', () => {
    recordImplementHandOver();
    expect(stored()).toMatchObject({ demandId: '', sessionId: '', pid: '', goal: '', title: '' });
  });

  it.each([IMPLEMENT_BRIDGE_KEY, ACTIVE_DEMAND_KEY])('skips the merge when %s is not JSON', (key) => {
    localStorage.setItem(key, '{broken');
    expect(() => recordImplementHandOver({ demandId: 'd' })).not.toThrow();
    if (key === IMPLEMENT_BRIDGE_KEY) expect(stored()).toBeNull();
    else expect(localStorage.getItem(ACTIVE_DEMAND_KEY)).toBe('{broken');
  });
});
