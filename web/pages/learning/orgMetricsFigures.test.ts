import { describe, expect, it } from 'vitest';
import type { OrgMetrics, TelemetryReceipt } from '../../api/orgMetrics';
import {
  buildTelemetryPayload,
  computeCycleTrend,
  countLoops,
  countText,
  iqShares,
  orgIq,
  pointText,
  telemetryResult,
  visibilityShares,
} from './orgMetricsFigures';

const metrics = (fields: Partial<OrgMetrics>) => fields as OrgMetrics;
const receipt = (fields: Partial<TelemetryReceipt>): TelemetryReceipt => ({
  ok: false,
  experience_id: '',
  sent: { window: '' },
  reason: '',
  ...fields,
});
const review = (cycle: number, decision: string) => ({ cycle, decision });

describe('the trend between review rounds', () => {
  it('compares the two highest rounds', () => {
    const trend = computeCycleTrend([
      review(1, 'accept'),
      review(1, 'reject'),
      review(2, 'accept'),
      review(2, 'accept'),
    ]);
    expect(trend.current).toEqual({ cycle: 2, acceptCount: 2, rejectCount: 0, total: 2, firstPassRate: 1 });
    expect(trend.previous).toEqual({
      cycle: 1,
      acceptCount: 1,
      rejectCount: 1,
      total: 2,
      firstPassRate: 0.5,
    });
    expect(trend.delta).toEqual({ firstPassRate: 0.5, rejectCount: -1 });
  });

  it.each([
    ['no reviews', [], {}],
    [
      'one round',
      [review(3, 'accept')],
      { current: { cycle: 3, acceptCount: 1, rejectCount: 0, total: 1, firstPassRate: 1 } },
    ],
    [
      'a round with other decisions only',
      [review(1, 'comment')],
      { current: { cycle: 1, acceptCount: 0, rejectCount: 0, total: 0, firstPassRate: 0 } },
    ],
  ])('%s', (_case, reviews, expected) => {
    expect(computeCycleTrend(reviews)).toEqual(expected);
  });

  it('orders rounds as numbers and rounds the difference to 2 decimals', () => {
    const trend = computeCycleTrend([
      review(10, 'accept'),
      review(10, 'accept'),
      review(10, 'reject'),
      review(9, 'accept'),
      review(2, 'reject'),
    ]);
    expect([trend.current?.cycle, trend.previous?.cycle]).toEqual([10, 9]);
    expect(trend.delta).toEqual({ firstPassRate: -0.33, rejectCount: 1 });
  });

  it.each([
    [[], 0],
    [[review(1, 'accept')], 1],
    [[review(1, 'accept'), review(2, 'reject'), review(2, 'accept')], 2],
  ])('counts %j as %i loops', (reviews, count) => {
    expect(countLoops(reviews)).toBe(count);
  });
});

describe('difference texts', () => {
  it.each([
    [0.25, '+25pt'],
    [0, '0pt'],
    [-0.1, '-10pt'],
    [-0.001, '0pt'],
  ])('rate difference %d reads %s', (difference, text) => {
    expect(pointText(difference)).toBe(text);
  });

  it.each([
    [2, '+2'],
    [0, '0'],
    [-1, '-1'],
  ])('count difference %d reads %s', (difference, text) => {
    expect(countText(difference)).toBe(text);
  });
});

describe('IQ and visibility', () => {
  it.each([
    [130, 100],
    [-5, 0],
    [62.5, 62.5],
    [undefined, undefined],
  ])('org_iq %s shows %s', (value, iq) => {
    expect(orgIq(metrics({ org_iq: value }))).toBe(iq);
  });

  it('explains the IQ by confidence and reuse, each capped at 50', () => {
    expect(iqShares(metrics({ avg_confidence: 0.71, total_reuse: 39 }))).toEqual({
      confidence: 36,
      reuse: 19.5,
    });
    expect(iqShares(metrics({ avg_confidence: 1.4, total_reuse: 400 }))).toEqual({
      confidence: 50,
      reuse: 50,
    });
    expect(iqShares(null)).toEqual({ confidence: 0, reuse: 0 });
  });

  it.each([
    [{ l1: 3, l2: 1, l3: 0 }, [75, 25, 0]],
    [{ l1: 0, l2: 0, l3: 0 }, [0, 0, 0]],
    // a count left out is unknown, and so is every share of a sum it is missing from
    [{ l1: 3, l2: 1 }, [undefined, undefined, undefined]],
    [undefined, [undefined, undefined, undefined]],
  ])('visibility %j shares %j', (visibility, expected) => {
    const shares = visibilityShares(metrics({ visibility } as Partial<OrgMetrics>));
    expect([shares.l1.share, shares.l2.share, shares.l3.share]).toEqual(expected);
  });

  it('reads a level count left out as none, not as 0', () => {
    expect(
      visibilityShares(metrics({ visibility: { l1: 3, l2: undefined, l3: 0 } })).l2.count,
    ).toBeUndefined();
  });
});

describe('telemetry', () => {
  it('sends the clamped, rounded aggregate figures', () => {
    const payload = buildTelemetryPayload({
      iq: 62.456,
      loopImprovement: 0.5,
      metrics: metrics({ loop_closure_rate: 1.3, experiences: 24, standard_paths: 4, total_reuse: 38 }),
      loopCount: 2,
    });
    expect(payload).toEqual({
      org_iq: 62.46,
      loop_improvement: 0.5,
      adoption_rate: 1,
      experiences: 24,
      standard_paths: 4,
      total_reuse: 38,
      loop_count: 2,
      window: '7d',
    });
  });

  // What is sent is the JSON text: a figure that could not be had is left out, never sent as 0.
  it.each([
    ['no metrics', undefined, null, '{"loop_improvement":0,"loop_count":1,"window":"7d"}'],
    [
      'metrics without figures',
      undefined,
      metrics({}),
      '{"loop_improvement":0,"loop_count":1,"window":"7d"}',
    ],
    [
      'metrics with some figures',
      40,
      metrics({ experiences: 0, loop_closure_rate: 0.5 }),
      '{"org_iq":40,"loop_improvement":0,"adoption_rate":0.5,"experiences":0,"loop_count":1,"window":"7d"}',
    ],
  ])('sends %s without the figures it lacks', (_case, iq, given, sent) => {
    const payload = buildTelemetryPayload({ iq, loopImprovement: 0, metrics: given, loopCount: 1 });
    expect(JSON.stringify(payload)).toBe(sent);
  });

  it.each([
    [{ ok: true, experience_id: '42', sent: { window: '7d' } }, 'ok', '已回传主脑经验库（id #42）· 窗口 7d'],
    [{ ok: true }, 'ok', '已回传主脑经验库（id #—）· 窗口 7d'],
    [{ reason: 'mock_no_write' }, 'warn', '未回传：当前为演示模式，不写主脑（live 模式生效）'],
    [{ reason: 'brain_key_missing' }, 'warn', '未回传：主脑写入凭据未配置（试点部署后启用）'],
    [{ reason: 'network_error' }, 'warn', '未回传：network_error'],
    [{}, 'warn', '未回传：网络错误'],
    [{ reason: 'toString' }, 'warn', '未回传：toString'],
    [{ reason: 'constructor' }, 'warn', '未回传：constructor'],
  ])('receipt %j reads in tone %s: %s', (fields, tone, text) => {
    expect(telemetryResult(receipt(fields))).toEqual({ tone, text });
  });

  it('cuts a long reason for display', () => {
    expect(telemetryResult(receipt({ reason: 'x'.repeat(100_000) })).text.length).toBeLessThanOrEqual(401);
  });
});
