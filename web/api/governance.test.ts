import { describe, expect, it } from 'vitest';
import * as budget from './budget';
import { fakePlatform } from './fakePlatform';
import * as governance from './governance';
import { coercedNumberOf, literalText } from '../lib/readers';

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
    [
      { ok: false, items: [{ period: 'w1' }] },
      { ok: false, items: [{ period: 'w1' }] },
    ],
    [{ items: 'x' }, { ok: true, items: [] }],
  ])('reads the quota with ok unless false: %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(budget.getBudgetQuota()).resolves.toEqual(expected);
  });

  it.each([
    [{ note: 5 }, { ok: true, tiers: [], note: '5' }],
    [
      { ok: false, tiers: [{ id: 't0' }], note: null },
      { ok: false, tiers: [{ id: 't0' }], note: '' },
    ],
  ])('reads the sandbox tiers of %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(governance.getSandboxTiers()).resolves.toEqual(expected);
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
    expect(budget.normalizeBudget(null)).toMatchObject({ ok: true, used_tokens: 0, limit_tokens: null });
  });

  it.each([
    [3, 3],
    ['4.5', 4.5],
    [null, 0],
    ['abc', 0],
    [{}, 0],
    [true, 1],
  ])('coercedNumberOf(%j) is %j', (value, expected) => {
    expect(coercedNumberOf(value)).toBe(expected);
  });

  it.each([
    [undefined, ''],
    [null, ''],
    ['a', 'a'],
    [0, '0'],
    [false, 'false'],
  ])('literalText(%j) is %j', (value, expected) => {
    expect(literalText(value)).toBe(expected);
  });
});
