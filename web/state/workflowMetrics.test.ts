import { describe, expect, it } from 'vitest';
import { workflowOf } from './workflowFixture';
import { checkFreezeEligibility, computeWorkflowMetrics } from './workflowMetrics';

describe('computeWorkflowMetrics', () => {
  it.each([
    [
      'stage 5 with three accepts',
      workflowOf(5, 1, [
        ['requirement', 'accept'],
        ['solution', 'accept'],
        ['tasks', 'accept'],
      ]),
      {
        firstPassRate: 1,
        loopClosureRate: 0.75,
        converging: null,
        reviewsTotal: 3,
        verdict: '进行中 · 第 1 轮，已通过 3 次审核',
      },
    ],
    [
      'a second cycle back at the interview',
      workflowOf(0, 2, [
        ['requirement', 'accept', 1],
        ['solution', 'accept', 1],
        ['tasks', 'reject', 1],
      ]),
      {
        firstPassRate: 0.67,
        loopClosureRate: 0.05,
        converging: null,
        rejectCount: 1,
        verdict: '进行中 · 第 2 轮，已通过 2 次审核',
      },
    ],
    [
      'rejects that did not decrease',
      workflowOf(1, 3, [
        ['requirement', 'reject', 1],
        ['requirement', 'reject', 2],
      ]),
      { converging: false, verdict: '本轮驳回未减少，建议回看审核意见' },
    ],
    [
      'rejects that decreased, an undecided review counting as a review of its cycle',
      workflowOf(1, 3, [
        ['requirement', 'reject', 1],
        ['requirement', 'pending', 2],
        ['requirement', 'reject', 3],
      ]),
      { converging: true, reviewsTotal: 2, verdict: '本轮驳回减少，流程正在收敛' },
    ],
    [
      'no reviews yet',
      workflowOf(3, 1),
      { firstPassRate: 0, loopClosureRate: 0.75, verdict: '尚未进入审核，先收集需求' },
    ],
    [
      'a finished workflow',
      workflowOf(6, 2, [
        ['requirement', 'reject', 1],
        ['requirement', 'accept'],
        ['accept', 'accept'],
      ]),
      {
        done: true,
        loopClosureRate: 1,
        firstPassRate: 0.67,
        verdict: '已完工 · 历经 2 轮迭代，一次通过率 67%',
      },
    ],
  ])('%s', (_case, wf, expected) => {
    expect(computeWorkflowMetrics(wf)).toMatchObject(expected);
  });
});

describe('checkFreezeEligibility', () => {
  const accepts = (n: number) => Array.from({ length: n }, () => ['x', 'accept'] as [string, string]);
  const rejects = (n: number) =>
    Array.from({ length: n }, () => ['x', 'reject', 1] as [string, string, number]);
  it.each([
    ['unfinished', workflowOf(5, 1, accepts(3)), false, '项目尚未完工，无法固化'],
    ['rate 0.6', workflowOf(6, 2, [...accepts(3), ...rejects(2)]), false, '一次通过率 60% 未达 70% 门槛'],
    [
      'rate 0.8 in cycle 4',
      workflowOf(6, 4, [...accepts(4), ...rejects(1)]),
      false,
      '历经 4 轮，超过 3 轮上限',
    ],
    [
      'rate 0.8 in cycle 3',
      workflowOf(6, 3, [...accepts(4), ...rejects(1)]),
      true,
      '质量达标，可固化为标准路径',
    ],
  ])('%s', (_case, wf, eligible, reason) => {
    expect(checkFreezeEligibility(wf)).toEqual({ eligible, reason });
  });

  it('judges by the metrics it is given', () => {
    const wf = workflowOf(6, 1, accepts(1));
    expect(checkFreezeEligibility(wf, { ...computeWorkflowMetrics(wf), firstPassRate: 0.69 }).eligible).toBe(
      false,
    );
  });
});
