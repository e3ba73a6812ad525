import { describe, expect, it } from 'vitest';
import { buildAgentRoster } from './agentRoster';

const summary = (stageIndex: number, cycle: number) =>
  buildAgentRoster({ stageIndex, cycle }).map((a) => [a.id, a.status, a.progress, a.task]);

describe('buildAgentRoster', () => {
  it.each([
    [
      'a review gate in the first round',
      2,
      1,
      [
        ['a0', 'working', 33, '统筹 6 阶段流程与全部 Agent'],
        ['a1', 'done', 100, '梳理需求清单并分类'],
        ['a2', 'done', 100, '生成需求方案 v1'],
        ['a3', 'review', 92, '编写解决方案与架构'],
        ['a4', 'idle', 0, '拆解任务清单与验收标准'],
        ['a5', 'idle', 0, '执行具体开发任务'],
        ['a6', 'idle', 0, '全量核验与交付验收'],
      ],
    ],
    [
      'the execute stage of round 3',
      4,
      3,
      [
        ['a0', 'working', 67, '统筹 6 阶段流程与全部 Agent（第 3 轮）'],
        ['a1', 'done', 100, '梳理需求清单并分类（第 3 轮）'],
        ['a2', 'done', 100, '生成需求方案 v1（第 3 轮）'],
        ['a3', 'done', 100, '编写解决方案与架构（第 3 轮）'],
        ['a4', 'done', 100, '拆解任务清单与验收标准（第 3 轮）'],
        ['a5', 'working', 45, '执行具体开发任务（第 3 轮）'],
        ['a6', 'idle', 0, '全量核验与交付验收（第 3 轮）'],
      ],
    ],
    [
      'a finished workflow',
      6,
      2,
      [
        ['a0', 'done', 100, '全流程已交付'],
        ['a1', 'done', 100, '梳理需求清单并分类（第 2 轮）'],
        ['a2', 'done', 100, '生成需求方案 v1（第 2 轮）'],
        ['a3', 'done', 100, '编写解决方案与架构（第 2 轮）'],
        ['a4', 'done', 100, '拆解任务清单与验收标准（第 2 轮）'],
        ['a5', 'done', 100, '执行具体开发任务（第 2 轮）'],
        ['a6', 'done', 100, '全量核验与交付验收（第 2 轮）'],
      ],
    ],
  ])('%s', (_name, stageIndex, cycle, expected) => {
    expect(summary(stageIndex, cycle)).toEqual(expected);
  });

  it('shows the interview agent working at 35 and the lead at the rounded share of stages', () => {
    expect(summary(0, 1).slice(0, 2)).toEqual([
      ['a0', 'working', 0, '统筹 6 阶段流程与全部 Agent'],
      ['a1', 'working', 35, '梳理需求清单并分类'],
    ]);
    expect([1, 3, 5].map((i) => buildAgentRoster({ stageIndex: i, cycle: 1 })[0].progress)).toEqual([
      17, 50, 83,
    ]);
  });

  it('keeps the names, roles and organisation roles of the chart', () => {
    expect(buildAgentRoster({ stageIndex: 0, cycle: 1 }).map((a) => [a.name, a.orgRole, a.stageKey])).toEqual(
      [
        ['澄枢 · 总指挥', 'lead', 'lead'],
        ['需求分析 Agent', 'seller', 'interview'],
        ['方案 Agent', 'builder', 'requirement'],
        ['架构 Agent', 'builder', 'solution'],
        ['规划 Agent', 'builder', 'tasks'],
        ['执行 Agent', 'builder', 'execute'],
        ['核验 Agent', 'builder', 'accept'],
      ],
    );
  });
});
