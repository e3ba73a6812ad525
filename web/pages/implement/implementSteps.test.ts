import { describe, expect, it } from 'vitest';
import { advanceSteps, initSteps, type ImplementStep } from './implementSteps';

const statuses = (steps: ImplementStep[]) => steps.map((step) => step.status);
const steps = (...list: ImplementStep['status'][]) =>
  list.map((status, index) => ({ label: `S${index}`, status }));

describe('initSteps', () => {
  it('starts the first step only when asked, and gives nothing for no labels', () => {
    expect(statuses(initSteps(['A', 'B', 'C'], true))).toEqual(['running', 'pending', 'pending']);
    expect(statuses(initSteps(['A', 'B'], false))).toEqual(['pending', 'pending']);
    expect(initSteps(undefined, true)).toEqual([]);
  });
});

describe('advanceSteps', () => {
  it('walks a run of events through three steps and stops when all are done', () => {
    let current = initSteps(['A', 'B', 'C'], true);
    const seen = ['submit', 'task.assigned', 'file.written', 'settle'].map((action) => {
      current = advanceSteps(current, { action });
      return statuses(current);
    });
    expect(seen).toEqual([
      ['done', 'running', 'pending'],
      ['done', 'done', 'running'],
      ['done', 'done', 'done'],
      ['done', 'done', 'done'],
    ]);
  });

  it.each([
    ['finish is a final advance', steps('done', 'running', 'pending'), 'finish', ['done', 'done', 'pending']],
    [
      'kickoff resets the first two',
      steps('done', 'done', 'running'),
      'KickOff',
      ['done', 'running', 'running'],
    ],
    ['接单 counts as kickoff', steps('pending', 'pending'), '接单', ['done', 'running']],
    [
      'task. waits once the first two are done',
      steps('done', 'done', 'running'),
      'task.x',
      ['done', 'done', 'running'],
    ],
    ['task. advances a single step', steps('running'), 'task.x', ['done']],
    ['team advances', steps('done', 'running', 'pending'), 'team.assign', ['done', 'done', 'running']],
    [
      'artifact matches anywhere, in any case',
      steps('running', 'pending'),
      'x.ARTIFACT.y',
      ['done', 'running'],
    ],
    ['an unknown action changes nothing', steps('running', 'pending'), 'heartbeat', ['running', 'pending']],
    ['no action changes nothing', steps('running', 'pending'), undefined, ['running', 'pending']],
  ])('%s', (_name, before, action, after) => {
    const copy = structuredClone(before);
    expect(statuses(advanceSteps(before, { action }))).toEqual(after);
    expect(before).toEqual(copy);
  });

  it('answers the same list without an event or steps', () => {
    const list = steps('running');
    expect(advanceSteps(list, null)).toBe(list);
    expect(advanceSteps([], { action: 'submit' })).toEqual([]);
  });
});
