// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { register } from './reviewGates.mjs';
import { stubWith } from './stubCall';

const VRA = '/api/v1/vra';

describe('stub review gates and standard paths', () => {
  it('answers decisions and archives of signed-in users only', async () => {
    const { call } = stubWith({ a: { user_id: 'u1' } }, register);
    const decision = { kind: 'solution', decision: 'accept', reason: '同意' };
    expect(await call('a', 'POST', `${VRA}/interview/iv-1/artifacts/decision`, decision)).toEqual([
      200,
      { ok: true },
    ]);
    expect(
      (await call('a', 'POST', `${VRA}/interview/iv-1/artifacts/decision`, { decision: 'maybe' }))[0],
    ).toBe(400);
    expect(await call('a', 'POST', `${VRA}/loops/archive`, { task_key: 'k' })).toEqual([
      200,
      { ok: true, id: 'loop-1' },
    ]);
    expect((await call('nobody', 'POST', `${VRA}/loops/archive`, {}))[0]).toBe(401);
  });

  it('freezes good loops only, matches them to similar tasks and counts their reuse', async () => {
    const { call } = stubWith({ a: { user_id: 'u1' } }, register);
    const freeze = {
      task_key: '客户门户报表导出',
      goal: '自助查询',
      quality_score: 0.9,
      cycle: 1,
      first_pass_rate: 1,
    };
    expect(
      await call('a', 'POST', `${VRA}/standard-paths/freeze`, { ...freeze, quality_score: 0.5 }),
    ).toEqual([200, { ok: false, reason: 'quality_gate' }]);
    expect(await call('a', 'POST', `${VRA}/standard-paths/freeze`, freeze)).toEqual([
      200,
      { ok: true, reason: '', path: { id: 'sp-1' } },
    ]);
    await call('a', 'POST', `${VRA}/standard-paths/use`, { path_id: 'sp-1' });
    const [, found] = await call('a', 'POST', `${VRA}/standard-paths/match`, { query: '做客户门户', k: 3 });
    expect(found.items).toEqual([
      expect.objectContaining({ id: 'sp-1', task_key: '客户门户报表导出', avg_reuse: 1, score: 0.75 }),
    ]);
    expect((await call('a', 'POST', `${VRA}/standard-paths/match`, { query: '完全无关' }))[1].items).toEqual(
      [],
    );
    expect((await call('a', 'POST', `${VRA}/standard-paths/use`, { path_id: 'sp-9' }))[0]).toBe(404);
  });
});
