import { describe, expect, it } from 'vitest';
import { readBoardList } from '../../api/board';
import { toExecutionEvent } from '../../api/eventStreamFrames';
import { readTaskExecutions } from '../../api/tasks';
import { buildActivityCards, collectEventActors, eventsToActivities } from './activityCards';
import { buildAssignmentEdges, buildDecisionCards, describeBoardAgents } from './boardCards';
import { PARAGRAPH_LIMIT } from './shortTexts';
import { toTaskBoardCard } from './taskBoardCard';
import { NAME_LIMIT } from '../../lib/cutText';

// What a platform may send where a list of records is meant.
const ODD_LISTS: [string, unknown][] = [
  ['null items', [null, 'text', 3, ['nested']]],
  ['a text', 'activities'],
  ['a record keyed by position', { 0: { action: 'assign' } }],
  ['null', null],
];

/** Texts that only a value of the wrong kind turned into text gives. */
const GARBAGE = /undefined|NaN|Invalid Date|\[object Object\]|\[native code\]|^null$/;

const LONG = '长'.repeat(100_000);

describe('board cards from odd platform lists', () => {
  it.each(ODD_LISTS)('build no card from %s', (_, value) => {
    const activities = readBoardList('activity', value);
    expect(buildActivityCards(activities)).toEqual([]);
    expect(buildDecisionCards(readBoardList('decisions', value), activities)).toEqual([]);
    expect(buildAssignmentEdges(readBoardList('assignments', value), activities)).toEqual([]);
    expect(describeBoardAgents(readBoardList('agents', value))).toEqual([]);
    expect(readTaskExecutions(value).map(toTaskBoardCard)).toEqual([]);
  });

  it('skip the odd items beside a record', () => {
    const activities = readBoardList('activity', [
      null,
      { type: 'exec', action: '派工', actor: '总指挥', owner: '前端' },
    ]);
    expect(buildActivityCards(activities)).toHaveLength(1);
    expect(buildAssignmentEdges([], activities)).toHaveLength(1);
    expect(readTaskExecutions([null, { task_key: 'T1' }, 'T2']).map(toTaskBoardCard)).toHaveLength(1);
  });

  it.each([
    [
      'null, objects and lists among the choices',
      { choices: [null, { label: 'A' }, ['B'], '保留', 2] },
      ['保留', '2'],
    ],
    ['a single choice that is an object', { choice: { label: 'A' } }, []],
    ['a single choice that is null', { choice: null }, []],
    [
      'prototype names as choices, kept as the texts they are',
      { choices: ['constructor', '__proto__'] },
      ['constructor', '__proto__'],
    ],
  ])('label decision choices by their texts only: %s', (_, decision, choices) => {
    const [card] = buildDecisionCards(readBoardList('decisions', [decision]));
    expect(card.choices).toEqual(choices);
  });

  it('read every displayed field of wrong-typed records as text, never as garbage', () => {
    const odd = { text: '对象' };
    const activity = {
      ts: odd,
      type: odd,
      action: ['a'],
      actor: 7,
      owner: true,
      detail: null,
      evidence_id: odd,
    };
    const decision = { id: odd, status: odd, decision_type: [], prompt: odd, content: 5, source: odd };
    const texts = [
      ...buildActivityCards(readBoardList('activity', [activity])).flatMap(Object.values),
      ...buildAssignmentEdges(readBoardList('assignments', [{ from: odd, to: [] }]), []).flatMap(
        Object.values,
      ),
      ...buildDecisionCards(
        readBoardList('decisions', [decision]),
        readBoardList('activity', [activity]),
      ).flatMap(Object.values),
      ...describeBoardAgents(readBoardList('agents', [{ name: odd, status: odd }])).map(
        (agent) => agent.name,
      ),
    ].filter((value) => typeof value === 'string');
    expect(texts.filter((text) => GARBAGE.test(text))).toEqual([]);
  });

  it.each([
    ['a number as text, not the year 2042', '42'],
    ['a number followed by letters', '1772845260abc'],
    ['an object', { at: 1 }],
  ])('show a time that does not read as "时间未记录": %s', (_, ts) => {
    const [card] = buildActivityCards(readBoardList('activity', [{ ts, action: 'file.write' }]));
    expect(card.tsLabel).toBe('时间未记录');
  });

  it('cut long texts once for display, names to a line and paragraphs to a few, keeping a choice whole for the answer sent back', () => {
    const name = NAME_LIMIT + 1;
    const paragraph = PARAGRAPH_LIMIT + 1;
    const [card] = buildActivityCards(
      readBoardList('activity', [{ action: LONG, actor: LONG, detail: LONG }]),
    );
    expect([card.who, card.action, card.detail].map((text) => text.length)).toEqual([
      name,
      paragraph,
      paragraph,
    ]);
    const [decision] = buildDecisionCards(
      readBoardList('decisions', [{ prompt: LONG, source: LONG, choices: [LONG] }]),
    );
    expect([decision.prompt.length, decision.source.length]).toEqual([paragraph, name]);
    expect(decision.choices[0]).toBe(LONG);
    const [edge] = buildAssignmentEdges(readBoardList('assignments', [{ from: LONG, action: LONG }]), []);
    expect([edge.from.length, edge.action.length]).toEqual([name, name]);
    const [task] = readTaskExecutions([{ task_key: LONG, title: LONG, owner: LONG, criteria: [LONG] }]).map(
      toTaskBoardCard,
    );
    expect([task.id, task.title, task.assignee, task.criteria[0]].map((text) => text.length)).toEqual([
      LONG.length,
      paragraph,
      name,
      paragraph,
    ]);
  });

  it('take actors and owners of events from texts only', () => {
    const events = [
      { seq: 1, action: 'a', actor: '规划', data: { owner: { name: '执行' }, evidence_id: { id: 1 } } },
      { seq: 2, action: 'b', data: { owner: 7, detail: ['d'] } },
    ].map((raw) => toExecutionEvent(raw, 'message')!);
    expect(collectEventActors(events)).toEqual(['规划', '7']);
    expect(
      eventsToActivities(events).map((activity) => [activity.owner, activity.detail, activity.evidence_id]),
    ).toEqual([
      ['', '', ''],
      ['7', '', ''],
    ]);
  });

  it.each([null, 'task', []])('give no card for a task that is %j', (task) => {
    expect(readTaskExecutions([task]).map(toTaskBoardCard)).toEqual([]);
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
    expect(toTaskBoardCard(readTaskExecutions([task])[0])).toMatchObject({
      id: '',
      title: '',
      assignee: '7',
      status: 'todo',
      progress: 40,
      criteria: [],
    });
  });
});
