import { describe, expect, it } from 'vitest';
import { readBoardList } from '../../api/board';
import { buildAssignmentEdges, buildDecisionCards, describeBoardAgents } from './boardCards';

describe('buildAssignmentEdges', () => {
  it('puts assignments before activities, once per edge, and marks running pairs active', () => {
    const edges = buildAssignmentEdges(
      readBoardList('assignments', [
        { from: '总指挥', to: '执行', action: '派工' },
        { from: '总指挥', to: '执行', action: '派工 ' },
        { from: ' ', to: '' },
      ]),
      readBoardList('activity', [
        { actor: '执行', type: 'task', action: 'assign' },
        { actor: '总指挥', owner: '执行', detail: 'written' },
        { type: 'task', action: 'start' },
        { owner: '核验', type: 'verify' },
      ]),
    );
    expect(edges.map((e) => [e.key, e.action, e.active])).toEqual([
      ['总指挥→执行|派工', '派工', false],
      ['执行→未知|assign', 'assign', true],
      ['总指挥→执行|', '未标注指令', false],
      ['未知→核验|verify', 'verify', false],
    ]);
  });

  it('gives a repeated record the same edge object, and a new one only for what changed', () => {
    const [assignment] = readBoardList('assignments', [{ from: '总指挥', to: '执行', action: '派工' }]);
    const [running] = readBoardList('activity', [
      { actor: '总指挥', owner: '执行', type: 'task', action: 'start' },
    ]);
    const [first] = buildAssignmentEdges([assignment], []);
    expect(buildAssignmentEdges([assignment], [])[0]).toBe(first);
    expect(buildAssignmentEdges([assignment], [running])[0]).toMatchObject({ key: first.key, active: true });
  });

  it('answers nothing for missing lists', () => {
    expect(buildAssignmentEdges(undefined, undefined)).toEqual([]);
  });
});

describe('describeBoardAgents', () => {
  it.each([
    ['RUNNING', true],
    ['busy now', true],
    ['idle', false],
    [undefined, false],
  ])('status %j working: %s', (status, working) => {
    expect(describeBoardAgents(readBoardList('agents', [{ name: 'X', status }]))).toEqual([
      { name: 'X', working },
    ]);
  });

  it('names an unnamed agent', () => {
    expect(describeBoardAgents(readBoardList('agents', [{ name: ' ' }]))[0].name).toBe('未命名 Agent');
  });
});

describe('buildDecisionCards', () => {
  it.each([
    [
      'a closed decision with choices',
      {
        id: 'd1',
        status: 'Closed',
        choices: ['A', 2],
        decision_type: 'choice',
        prompt: 'P',
        content: 'C',
        source: 'S',
      },
      {
        key: 'dec-d1',
        status: 'resolved',
        choices: ['A', '2'],
        decisionType: 'choice',
        prompt: 'P',
        content: 'C',
        source: 'S',
      },
    ],
    [
      'a bare decision',
      {},
      {
        key: 'dec-0',
        status: 'pending',
        choices: [],
        decisionType: 'supplement',
        prompt: '需你补充决策',
        content: '',
        source: '来自真实决策记录',
      },
    ],
    [
      'a single choice and content as prompt',
      { choice: '保留', content: '依据' },
      { choices: ['保留'], prompt: '依据' },
    ],
  ])('%s', (_name, decision, expected) => {
    expect(buildDecisionCards(readBoardList('decisions', [decision]))[0]).toMatchObject(expected);
  });

  it('adds a pending card for each activity that asks for a decision, after the records', () => {
    const ts = new Date(2026, 2, 7, 9, 5, 1).getTime();
    const cards = buildDecisionCards(
      readBoardList('decisions', [{ id: 'd1' }]),
      readBoardList('activity', [
        { action: 'file.write' },
        { ts, actor: '核验 Agent', type: 'verify', detail: 'Merge CONFLICT in a.ts' },
        { type: 'judge_fail' },
      ]),
    );
    expect(cards.slice(1)).toEqual([
      {
        key: `act-dec-1-${ts}`,
        decisionType: 'choice',
        prompt: 'AI 判定未通过或存在分歧，需你决策：Merge CONFLICT in a.ts',
        content: 'Merge CONFLICT in a.ts',
        choices: [],
        source: '核验 Agent 于 03-07 09:05:01 的真实事件',
        status: 'pending',
      },
      expect.objectContaining({
        key: 'act-dec-2-',
        prompt: 'AI 判定未通过或存在分歧，需你决策：请补充判断',
        source: '系统 于 时间未记录 的真实事件',
      }),
    ]);
  });
});
