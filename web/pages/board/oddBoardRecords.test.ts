import { describe, expect, it } from 'vitest';
import { buildActivityCards } from './activityCards';
import { buildAssignmentEdges, buildDecisionCards, describeBoardAgents } from './boardCards';
import { toTaskBoardCard } from './taskBoardCard';

// What a platform may send where a list of records is meant.
const ODD_LISTS: [string, unknown][] = [
  ['null items', [null, 'text', 3, ['nested']]],
  ['a text', 'activities'],
  ['a record keyed by position', { 0: { action: 'assign' } }],
  ['null', null],
];

describe('board cards from odd platform lists', () => {
  it.each(ODD_LISTS)('build no card from %s', (_, value) => {
    const list = value as never;
    expect(buildActivityCards(list)).toEqual([]);
    expect(buildDecisionCards(list, list)).toEqual([]);
    expect(buildAssignmentEdges(list, list)).toEqual([]);
    expect(describeBoardAgents(list)).toEqual([]);
  });

  it('skip the odd items beside a record', () => {
    const activities = [null, { type: 'exec', action: '派工', actor: '总指挥', owner: '前端' }] as never;
    expect(buildActivityCards(activities)).toHaveLength(1);
    expect(buildAssignmentEdges([], activities)).toHaveLength(1);
  });

  it.each([null, 'task', []])('give the empty card for a task that is %j', (task) => {
    expect(toTaskBoardCard(task as never)).toMatchObject({
      id: '',
      title: '',
      assignee: '执行 Agent',
      status: 'todo',
      progress: 0,
      criteria: [],
    });
  });

  it('read a task whose fields have the wrong types as texts', () => {
    const task = {
      task_key: { id: 1 },
      title: ['t'],
      owner: 7,
      status: 'constructor',
      criteria: 'c',
      progress: '40',
    };
    expect(toTaskBoardCard(task as never)).toMatchObject({
      id: '',
      title: '',
      assignee: '7',
      status: 'todo',
      progress: 40,
      criteria: [],
    });
  });
});
