import { describe, expect, it } from 'vitest';
import {
  buildFreezePayload,
  buildLoopArchivePayload,
  computeArchiveClosureRate,
  computeArchiveFirstPassRate,
  finalizeWorkflow,
} from './memoryPayloads';
import { normalizeTaskKey } from './taskKey';
import { workflowOf } from './workflowFixture';

const freezeInput = {
  taskKey: 'k'.repeat(30),
  goal: 'g'.repeat(130),
  successCriteria: 's'.repeat(210),
  priority: '',
  sourceRef: 'ref',
};

describe('buildFreezePayload', () => {
  it('cuts the texts, lists accepted stages and up to 10 non-empty comments, and scores the cycles', () => {
    const rows = Array.from(
      { length: 12 },
      (_, i) => ['tasks', 'accept', 1, i === 0 ? '' : `c${i}`] as [string, string, number, string],
    );
    const wf = workflowOf(6, 3, [
      ['requirement', 'reject', 1, 'no'],
      ...rows.slice(0, 3),
      ['requirement', 'accept', 2, 'ok'],
      ...rows.slice(3),
    ]);
    const payload = buildFreezePayload(wf, freezeInput);
    expect(Object.keys(payload)).toEqual([
      'task_key',
      'goal',
      'success_criteria',
      'priority',
      'stages',
      'key_actions',
      'cycle',
      'first_pass_rate',
      'source_ref',
      'quality_score',
    ]);
    expect(payload).toMatchObject({ task_key: 'k'.repeat(24), priority: '', cycle: 3, source_ref: 'ref' });
    expect([payload.goal.length, payload.success_criteria.length]).toEqual([120, 200]);
    expect(payload.stages).toEqual(['tasks', 'tasks', 'tasks', 'requirement', ...Array(9).fill('tasks')]);
    expect(payload.key_actions).toEqual(['c1', 'c2', 'ok', 'c3', 'c4', 'c5', 'c6', 'c7', 'c8', 'c9']);
    expect(payload.first_pass_rate).toBe(0.93);
    expect(payload.quality_score).toBe(0.837);
  });

  it('scores rate 0.8 in cycle 3 with 0.72', () => {
    const wf = workflowOf(6, 3, [
      ['a', 'accept'],
      ['b', 'accept'],
      ['c', 'accept'],
      ['d', 'accept'],
      ['e', 'reject', 1],
    ]);
    expect(buildFreezePayload(wf, freezeInput).quality_score).toBe(0.72);
  });
});

describe('the loop archive', () => {
  it('archives stage 5 of cycle 1 with three accepts as finished', () => {
    const wf = workflowOf(5, 1, [
      ['requirement', 'accept'],
      ['solution', 'accept'],
      ['tasks', 'accept'],
    ]);
    const payload = buildLoopArchivePayload(wf, { taskKey: 'key', goal: '目标', sourceRef: 'ref' });
    expect(payload).toEqual({
      task_key: 'key',
      goal: '目标',
      source_ref: 'ref',
      priority: 'medium',
      cycle: 1,
      first_pass_rate: 1,
      loop_closure_rate: 1,
      reject_count: 0,
      accept_count: 4,
      standard_path_id: null,
      experience_count: 0,
    });
    expect(Object.keys(payload)[3]).toBe('priority');
    expect(wf.reviews).toHaveLength(3);
  });

  it('archives an unfinished second cycle with one synthetic accept and its own closure', () => {
    const wf = workflowOf(0, 2, [
      ['requirement', 'accept', 1],
      ['solution', 'accept', 1],
      ['tasks', 'reject', 1],
    ]);
    expect([computeArchiveFirstPassRate(wf), computeArchiveClosureRate(wf)]).toEqual([0.75, 0.05]);
    const payload = buildLoopArchivePayload(wf, {
      taskKey: 'k',
      goal: 'g',
      sourceRef: '',
      priority: 'high',
      standardPathId: 'sp-1',
      experienceCount: 3,
    });
    expect(payload).toMatchObject({
      cycle: 2,
      accept_count: 3,
      reject_count: 1,
      priority: 'high',
      standard_path_id: 'sp-1',
      experience_count: 3,
    });
  });

  it('leaves a done workflow as it is and appends the final accept otherwise', () => {
    const done = workflowOf(6, 1, [['accept', 'accept']]);
    expect(finalizeWorkflow(done, 't')).toBe(done);
    expect(computeArchiveFirstPassRate(workflowOf(6, 1))).toBe(0);
    expect(finalizeWorkflow(workflowOf(4, 2), '12:00')).toEqual({
      stageIndex: 6,
      cycle: 2,
      reviews: [
        {
          id: 'final-12:00',
          cycle: 2,
          stage: 'accept',
          decision: 'accept',
          comment: '人工验收通过',
          time: '12:00',
        },
      ],
    });
  });
});

describe('normalizeTaskKey', () => {
  it.each([
    [
      'blanks, full-width punctuation and brackets',
      ' 搭建 《客户门户》，支持【导出】！\u3000(v2) ',
      '搭建客户门户支持导出v2',
    ],
    [
      'quotes, no-break spaces and the byte-order mark',
      '“导出”\u00a0‘报表’\ufeff"a" \'b\'; c.',
      '导出报表abc',
    ],
    ['punctuation only', '，。！？；：、（）[]', ''],
    ['a long goal', '一'.repeat(30), '一'.repeat(24)],
  ])('%s', (_case, text, key) => {
    expect(normalizeTaskKey(text)).toBe(key);
  });
});
