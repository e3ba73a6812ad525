// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { stubWith } from './stubCall';
import { register } from './workspace.mjs';

const BASE = '/api/v1/vra/workspace';

describe('workspace', () => {
  it('keeps each user its entries, newest first, and marks the implemented one', async () => {
    const { call } = stubWith({ a: { user_id: 'u1' }, b: { user_id: 'u2' } }, register);
    await call('a', 'POST', BASE, { session_id: 's1', goal: '门户' });
    await call('a', 'POST', BASE, { session_id: 's2', goal: '报表' });
    await call('a', 'POST', BASE, { session_id: 's1', goal: '门户 v2' });
    await call('a', 'POST', `${BASE}/s2/implemented`, { pid: 'p9' });
    expect(await call('a', 'GET', `${BASE}?limit=5`)).toEqual([
      200,
      {
        ok: true,
        items: [
          { session_id: 's1', goal: '门户 v2', pid: '' },
          { session_id: 's2', goal: '报表', pid: 'p9' },
        ],
      },
    ]);
    expect((await call('a', 'GET', `${BASE}?limit=1`))[1].items).toHaveLength(1);
    expect(await call('b', 'GET', BASE)).toEqual([200, { ok: true, items: [] }]);
    expect((await call('a', 'POST', BASE, { goal: 'x' }))[0]).toBe(400);
  });
});
