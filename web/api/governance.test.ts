import { describe, expect, it, vi } from 'vitest';
import * as budget from './budget';
import { fakePlatform } from './fakePlatform';
import * as governance from './governance';
import { figureOrFlagOf, literalText } from '../lib/readers';

describe('governance requests', () => {
  it.each([
    ['getBudget', () => budget.getBudget(), 'GET', '/api/v1/vra/budget', undefined],
    [
      'updateBudget',
      () => budget.updateBudget({ limit_tokens: null }),
      'PUT',
      '/api/v1/vra/budget',
      '{"limit_tokens":null}',
    ],
    ['getBudgetQuota', () => budget.getBudgetQuota(), 'GET', '/api/v1/vra/budget/quota?active=7', undefined],
    ['getSandboxTiers', () => governance.getSandboxTiers(), 'GET', '/api/v1/vra/sandbox/tiers', undefined],
    ['getLoopMetrics', () => governance.getLoopMetrics(), 'GET', '/api/v1/vra/loop-metrics', undefined],
    [
      'getLoopMetricsComparison',
      () => governance.getLoopMetricsComparison(),
      'GET',
      '/api/v1/vra/loop-metrics/compare',
      undefined,
    ],
    [
      'getReleaseGateReport',
      () => governance.getReleaseGateReport(),
      'GET',
      '/api/v1/vra/release-gate/report',
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it.each([
    [
      'getBudget',
      () => budget.getBudget(),
      {
        ok: false,
        used_tokens: 0,
        used_cost_cny: 0,
        limit_tokens: null,
        limit_cost_cny: null,
        blocked: false,
        reason: '预算数据暂不可用',
        period: '本周期',
      },
      null,
    ],
    [
      'updateBudget',
      () => budget.updateBudget({}),
      { ok: false, reason: '只有管理员能改' },
      { ok: false, reason: 'Failed to fetch' },
    ],
    ['getBudgetQuota', () => budget.getBudgetQuota(), { ok: false, items: [] }, null],
    [
      'getSandboxTiers',
      () => governance.getSandboxTiers(),
      { ok: false, tiers: [], note: '沙箱档位说明暂不可用' },
      null,
    ],
    [
      'getLoopMetrics',
      () => governance.getLoopMetrics(),
      {
        ok: false,
        first_pass_rate: 0,
        avg_cycles: 0,
        asset_reuse: 0,
        trend: '',
        verdict: '',
        honest_note: 'Loop 指标暂不可用',
        window: '',
      },
      null,
    ],
    [
      'getLoopMetricsComparison',
      () => governance.getLoopMetricsComparison(),
      { ok: false, current: null, previous: null, trend: '' },
      null,
    ],
    [
      'getReleaseGateReport',
      () => governance.getReleaseGateReport(),
      {
        ok: false,
        has_records: false,
        total: 0,
        passed: 0,
        failed: 0,
        pass_rate: null,
        recent: [],
        note: '发布门禁统计暂不可用',
      },
      null,
    ],
  ])('%s falls back on a refusal and on no answer', async (_name, call, refused, unreachable) => {
    fakePlatform({ status: 403, body: { error: '只有管理员能改' } }, 'network');
    await expect(call()).resolves.toEqual(refused);
    await expect(call()).resolves.toEqual(unreachable ?? refused);
  });

  it.each([
    // a list the platform says failed, or no list at all, is a failed load with no periods
    [
      { ok: false, items: [{ period: 'w1' }] },
      { ok: false, items: [] },
    ],
    [
      { items: [null, { period: {}, used_tokens: '12', used_cost_cny: 0.5, blocked: 'true' }] },
      { ok: true, items: [{ period: '', used_tokens: 0, used_cost_cny: 0.5, blocked: false }] },
    ],
    [{ items: 'x' }, { ok: false, items: [] }],
    [{ ok: true }, { ok: false, items: [] }],
    [{ items: [] }, { ok: true, items: [] }],
  ])('reads the quota, failed without a list or with ok false: %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(budget.getBudgetQuota()).resolves.toEqual(expected);
  });

  it.each([
    [{ note: 5 }, { ok: false, tiers: [], note: '5' }],
    [
      { ok: false, tiers: [{ id: 't0' }], note: null },
      { ok: false, tiers: [], note: '' },
    ],
    [{ tiers: [] }, { ok: true, tiers: [], note: '' }],
    [
      { tiers: [null, { id: 't0', name: { x: 1 }, is_default: 'yes' }] },
      {
        ok: true,
        tiers: [
          {
            id: 't0',
            name: '',
            is_default: false,
            workspace_write: false,
            desc: '',
            note: '',
            network: '',
            human_review_required: false,
          },
        ],
        note: '',
      },
    ],
  ])('reads the sandbox tiers of %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(governance.getSandboxTiers()).resolves.toEqual(expected);
  });
});

describe('governance answers that are not what they should be', () => {
  it('takes an HTML page in a 200 answer for the fallback, so that the page can tell', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => new Response('<html>502</html>', { status: 200 })),
    );
    await expect(budget.getBudget()).resolves.toMatchObject({ ok: false, reason: '预算数据暂不可用' });
    await expect(governance.getLoopMetrics()).resolves.toMatchObject({ ok: false });
    await expect(budget.updateBudget({ limit_tokens: 1 })).resolves.toEqual({
      ok: false,
      reason: '平台应答无法读取（HTTP 200）',
    });
  });

  it.each([
    [{ ok: 'false' }, { ok: false, reason: '' }],
    [
      { ok: true, reason: { text: '对象' } },
      { ok: true, reason: '' },
    ],
    [
      { ok: false, reason: 42 },
      { ok: false, reason: '42' },
    ],
    [{}, { ok: false, reason: '' }],
  ])('reads a cap answer %j as %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(budget.updateBudget({ limit_tokens: 1 })).resolves.toEqual(expected);
  });

  it('leaves loop figures that are no numbers absent, and reads the comparison figures the same way', async () => {
    fakePlatform(
      {
        status: 200,
        body: { first_pass_rate: '0.5', avg_cycles: 2, asset_reuse: null, trend: {}, verdict: 7 },
      },
      { status: 200, body: { current: { first_pass_rate: [] }, previous: 'x', trend: 'improving' } },
    );
    const loop = await governance.getLoopMetrics();
    expect(loop).toMatchObject({ ok: true, avg_cycles: 2, trend: '', verdict: '7' });
    expect([loop.first_pass_rate, loop.asset_reuse]).toEqual([undefined, undefined]);
    await expect(governance.getLoopMetricsComparison()).resolves.toEqual({
      ok: true,
      current: { first_pass_rate: undefined, avg_cycles: undefined },
      previous: null,
      trend: 'improving',
    });
  });

  it('reads the gate report: a missing rate stays absent, odd recent checks are skipped', async () => {
    fakePlatform({
      status: 200,
      body: { has_records: 'true', total: 'x', recent: [null, { time: 1, pass: 'yes' }], note: { a: 1 } },
    });
    await expect(governance.getReleaseGateReport()).resolves.toEqual({
      ok: true,
      has_records: false,
      total: 0,
      passed: undefined,
      failed: undefined,
      pass_rate: null,
      recent: [{ time: '1', pass: false, reason: '' }],
      note: '',
    });
  });
});

describe('budget normalisation', () => {
  it('reads the nested layout with the alternative names and the check object', () => {
    expect(
      budget.normalizeBudget({
        budget: { tokens_used: '1200', cost_cny: 0.5, token_limit: '', period: '2026-W10' },
        check_budget: { blocked: true, note: '已到顶', max_cost_cny: 3 },
      }),
    ).toEqual({
      ok: true,
      used_tokens: 1200,
      used_cost_cny: 0.5,
      limit_tokens: null,
      limit_cost_cny: 3,
      blocked: true,
      reason: '已到顶',
      period: '2026-W10',
    });
  });

  it('reads the flat layout from the body itself', () => {
    expect(
      budget.normalizeBudget({
        ok: false,
        total_tokens: 7,
        est_cost_cny: 'x',
        max_tokens: 0,
        reason: '超额',
        blocked: 1,
      }),
    ).toEqual({
      ok: false,
      used_tokens: 7,
      used_cost_cny: 0,
      limit_tokens: 0,
      limit_cost_cny: null,
      blocked: false,
      reason: '超额',
      period: '本周期',
    });
  });

  it('falls through a null budget figure to the check object, whose null is a value', () => {
    const answer = budget.normalizeBudget({
      budget: { used_tokens: null, limit_tokens: null, token_limit: 9 },
      check_budget: { used_tokens: 40, limit_tokens: null, reason: null, note: 5 },
    });
    expect(answer).toMatchObject({ used_tokens: 40, limit_tokens: null, reason: '5' });
  });

  it('takes the check reason before the budget reason, and blocked only when exactly true', () => {
    expect(
      budget.normalizeBudget({ budget: { reason: 'b', blocked: 'true' }, check_budget: { reason: 'c' } }),
    ).toMatchObject({ reason: 'c', blocked: false });
    expect(budget.normalizeBudget({ budget: { used_tokens: 0 } })).toMatchObject({
      ok: true,
      limit_tokens: null,
    });
  });

  it('never writes an object as text: reason and period of another kind read as none', () => {
    const object = { text: '对象', toString: 'toString', valueOf: 'valueOf' };
    expect(
      budget.normalizeBudget({ budget: { period: object, reason: object, used_tokens: object } }),
    ).toMatchObject({ reason: '', period: '本周期', used_tokens: 0 });
    expect(budget.normalizeBudget({ period: '' })).toMatchObject({ period: '本周期' });
  });

  it.each([
    [3, 3],
    ['4.5', 4.5],
    [null, 0],
    ['abc', 0],
    [{}, 0],
    [true, 1],
    ['1e400', 0],
    [[7], 0],
  ])('figureOrFlagOf(%j) is %j', (value, expected) => {
    expect(figureOrFlagOf(value)).toBe(expected);
  });

  it.each([
    [undefined, ''],
    [null, ''],
    ['a', 'a'],
    [0, '0'],
    [false, 'false'],
    [{ a: 1 }, ''],
    [['x'], ''],
  ])('literalText(%j) is %j', (value, expected) => {
    expect(literalText(value)).toBe(expected);
  });
});
