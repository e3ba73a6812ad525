import { describe, expect, it } from 'vitest';
import { readBoardList } from '../../api/board';
import { toExecutionEvent } from '../../api/eventStreamFrames';
import {
  buildActivityCard,
  buildActivityCards,
  classifyActivity,
  collectEventActors,
  eventToActivity,
  formatEventTime,
} from './activityCards';

describe('classifyActivity', () => {
  it.each([
    ['task assign ', 'running'],
    ['judge fail', 'fail'],
    ['file.write assign', 'done'],
    ['', 'pending'],
    ['Task BLOCKED', 'paused'],
    ['step skipped', 'skipped'],
    ['critic says bad', 'fail'],
    ['kickoff', 'pending'],
    ['写入 报告', 'done'],
  ])('%j is %s', (text, kind) => {
    expect(classifyActivity(text)).toBe(kind);
  });
});

describe('formatEventTime', () => {
  const at = new Date(2026, 2, 7, 9, 5, 1);
  it.each([
    ['seconds', at.getTime() / 1000, '03-07 09:05:01'],
    ['milliseconds', at.getTime(), '03-07 09:05:01'],
    ['a date text', '2026-03-07T09:05:01', '03-07 09:05:01'],
    ['a date text with slashes', '2026/3/7 09:05:01', '03-07 09:05:01'],
    ['a text that is no date', 'gestern', '时间未记录'],
    ['a short number as text, no year 2042', '42', '时间未记录'],
    ['a number with letters', '1772845260abc', '时间未记录'],
    ['a date after a word', 'abc 2026-03-07', '时间未记录'],
    ['nothing', undefined, '时间未记录'],
    ['an empty text', '', '时间未记录'],
    ['infinity', Infinity, '时间未记录'],
  ])('%s', (_name, value, text) => {
    expect(formatEventTime(value)).toBe(text);
  });
});

describe('activity cards', () => {
  it.each([
    [
      'actor and owner with evidence',
      { ts: 1, type: 'build', action: ' file.write ', actor: '澄枢', owner: '执行 Agent', evidence_id: 7 },
      {
        id: 'ev-7',
        kind: 'done',
        glyph: '✓',
        kindLabel: '完成',
        who: '澄枢 → 执行 Agent',
        action: 'file.write',
        evidenceId: '7',
      },
    ],
    [
      'only an owner, no action',
      { ts: 's', type: 'task', owner: '核验 Agent', evidence_id: '' },
      { id: 'act-3-s-task', kind: 'pending', who: '核验 Agent', action: 'task', evidenceId: undefined },
    ],
    [
      'nothing at all',
      {},
      {
        id: 'act-3--',
        kind: 'pending',
        glyph: '⧗',
        kindLabel: '待判',
        who: '未标注执行人',
        action: '未标注动作',
        detail: '',
        tsLabel: '时间未记录',
      },
    ],
  ])('%s', (_name, activity, expected) => {
    expect(buildActivityCard(readBoardList('activity', [activity])[0], 3)).toMatchObject(expected);
  });

  it('keeps the card of an activity seen before: at any place with an evidence id, else at the same place', () => {
    const [withEvidence, plain] = readBoardList('activity', [
      { action: 'a', evidence_id: 'e1' },
      { action: 'b' },
    ]);
    const [first, second] = buildActivityCards([withEvidence, plain]);
    const [shifted, unshifted] = buildActivityCards([plain, withEvidence]);
    expect(unshifted).toBe(first);
    expect(shifted).not.toBe(second);
    expect(shifted.id).toBe('act-0--b');
  });

  it('numbers cards by their position in the list', () => {
    const activities = readBoardList('activity', [{ action: 'a' }, { action: 'b' }]);
    expect(buildActivityCards(activities).map((c) => c.id)).toEqual(['act-0--a', 'act-1--b']);
  });
});

describe('events', () => {
  it('turn into activities, reading owner, detail and evidence from their data as the stream read it', () => {
    const event = (raw: Record<string, unknown>) => toExecutionEvent(raw, 'message')!;
    expect(
      eventToActivity(
        event({
          seq: 1,
          action: 'file.write',
          actor: 'A',
          timestamp: 5,
          data: { owner: 'B', detail: 'from data', evidence_id: 42 },
        }),
      ),
    ).toEqual({
      ts: 5,
      type: 'file.write',
      action: 'file.write',
      actor: 'A',
      owner: 'B',
      detail: 'from data',
      evidence_id: '42',
    });
    expect(
      eventToActivity(
        event({ seq: 2, action: 'x', detail: 'own', data: { owner: 3, detail: 'd', evidence_id: null } }),
      ),
    ).toMatchObject({ owner: '3', detail: 'own', evidence_id: '' });
  });

  it('give their actors and data owners once each, in order of first appearance', () => {
    expect(
      collectEventActors([
        { seq: 1, action: 'a', actor: ' 规划 ', data: { owner: '执行' } },
        { seq: 2, action: 'b', actor: '执行', data: { owner: '' } },
        { seq: 3, action: 'c', actor: '', data: { owner: '核验' } },
      ]),
    ).toEqual(['规划', '执行', '核验']);
  });
});
