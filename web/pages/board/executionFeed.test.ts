import { describe, expect, it } from 'vitest';
import type { ExecutionEvent } from '../../api/eventStream';
import { readTaskExecutions } from '../../api/tasks';
import { collectEventActors } from './activityCards';
import { MAX_EVENTS, createFeed, pipelineStepOf, reloadsBoard, reloadsTasks } from './executionFeed';
import { toTaskBoardCard } from './taskBoardCard';

const event = (action: string, seq = 1, actor = ''): ExecutionEvent => ({ seq, action, actor });
function feed(...actions: string[]) {
  const events = createFeed();
  actions.forEach((action, i) => events.add(event(action, i + 1)));
  return events.view(true);
}

describe('pipelineStepOf', () => {
  it.each([
    ['Kickoff', 0],
    ['task.done', 1],
    ['team.assign', 1],
    ['file.write', 2],
    ['test.report', 3],
    ['settle', 4],
    ['', -1],
    ['chat', -1],
  ])('%j is step %i', (action, step) => {
    expect(pipelineStepOf(action)).toBe(step);
  });
});

describe('the feed of events', () => {
  it('moves the pipeline forward only', () => {
    expect(feed('kickoff', 'enqueue', 'artifact', 'report', 'settle').pipelineStep).toBe(4);
    expect(feed('kickoff', 'settle', 'kickoff').pipelineStep).toBe(4);
  });

  it.each([
    ['task.enqueue', true, true],
    ['decision.open', true, false],
    ['chat', false, false],
    ['', false, false],
  ])('%j reloads the board: %s, the tasks: %s', (action, board, tasks) => {
    expect(reloadsBoard(event(action))).toBe(board);
    expect(reloadsTasks(event(action))).toBe(tasks);
  });

  it('keeps an event with an empty action and its actor', () => {
    const events = createFeed();
    expect(events.add({ seq: 1, action: '', actor: '规划 Agent', data: { owner: '执行' } })).toBe(true);
    expect(events.view(true)).toMatchObject({ pipelineStep: -1, actors: ['规划 Agent', '执行'] });
    expect(events.view(true).events).toHaveLength(1);
    expect(events.view(false).events).toHaveLength(0);
  });

  it('reports a change only when the actors or the step moved, keeping the same list of actors', () => {
    const events = createFeed();
    events.add(event('kickoff', 1, 'A'));
    const { actors } = events.view(false);
    expect([events.add(event('chat', 2, 'A')), events.add(event('kickoff', 3, 'A'))]).toEqual([false, false]);
    expect(events.view(false).actors).toBe(actors);
    expect([events.add(event('chat', 4, 'B')), events.add(event('settle', 5, 'A'))]).toEqual([true, true]);
  });

  it('keeps the last 200 events and the actors of those alone', () => {
    const events = createFeed();
    events.add(event('chat', 0, '最早的'));
    for (let seq = 1; seq <= MAX_EVENTS; seq += 1) events.add(event('chat', seq, 'A'));
    expect(events.view(true).events).toHaveLength(MAX_EVENTS);
    expect(events.view(true).events[0].seq).toBe(1);
    expect(events.view(true).actors).toEqual(['A']);
  });

  it('orders the actors by their first event among the kept ones, as they slide', () => {
    const names = ['甲', '乙', '丙', '丁', ''];
    const events = createFeed();
    // A fixed walk through the names, actors and owners alike, long enough to slide several times.
    for (let seq = 1; seq <= 3 * MAX_EVENTS; seq += 1) {
      events.add({
        seq,
        action: 'chat',
        actor: names[(seq * 7) % 5],
        data: { owner: names[(seq * seq) % 5] },
      });
      const { events: kept, actors } = events.view(true);
      expect(actors).toEqual(collectEventActors(kept));
    }
  });
});

describe('toTaskBoardCard', () => {
  it.each([
    [
      'a full task',
      {
        task_key: 'T1',
        title: '导出',
        owner: '核验 Agent',
        status: 'review',
        progress: 90,
        criteria: ['导出成功'],
      },
      {
        id: 'T1',
        title: '导出',
        assignee: '核验 Agent',
        status: 'review',
        priority: 'mid',
        progress: 90,
        criteria: ['导出成功'],
      },
    ],
    [
      'an empty task',
      {},
      {
        id: '',
        title: '',
        assignee: '执行 Agent',
        status: 'todo',
        priority: 'mid',
        progress: 0,
        criteria: [],
      },
    ],
    [
      'an unknown status and too much progress',
      { status: 'paused', progress: 140 },
      { status: 'todo', progress: 100 },
    ],
    ['a progress that is no number', { progress: 'abc' }, { progress: 0 }],
    ['a negative progress', { progress: -5, criteria: 'x' }, { progress: 0, criteria: [] }],
  ])('%s', (_name, task, card) => {
    expect(toTaskBoardCard(readTaskExecutions([task])[0])).toMatchObject(card);
  });
});
