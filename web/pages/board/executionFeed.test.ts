import { describe, expect, it } from 'vitest';
import type { ExecutionEvent } from '../../api/eventStream';
import { readTaskExecutions } from '../../api/tasks';
import { INITIAL_FEED, pipelineStepOf, reduceFeed, reloadsTasks, type FeedState } from './executionFeed';
import { toTaskBoardCard } from './taskBoardCard';

const event = (action: string, seq = 1, actor = ''): ExecutionEvent => ({ seq, action, actor });
const feed = (...actions: string[]): FeedState =>
  actions.map((action, i) => event(action, i + 1)).reduce(reduceFeed, INITIAL_FEED);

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

describe('reduceFeed', () => {
  it('moves the pipeline forward only', () => {
    expect(feed('kickoff', 'enqueue', 'artifact', 'report', 'settle').pipelineStep).toBe(4);
    expect(feed('kickoff', 'settle', 'kickoff').pipelineStep).toBe(4);
  });

  it.each([
    ['task.enqueue', 1, true],
    ['decision.open', 1, false],
    ['chat', 0, false],
    ['', 0, false],
  ])('%j raises the refresh key by %i and reloads tasks: %s', (action, raised, tasks) => {
    expect(feed(action).refreshKey).toBe(raised);
    expect(reloadsTasks(event(action))).toBe(tasks);
  });

  it('keeps an event with an empty action and its actor', () => {
    const next = reduceFeed(INITIAL_FEED, {
      seq: 1,
      action: '',
      actor: '规划 Agent',
      data: { owner: '执行' },
    });
    expect(next).toMatchObject({ pipelineStep: -1, refreshKey: 0, actors: ['规划 Agent', '执行'] });
    expect(next.events).toHaveLength(1);
  });

  it('keeps the last 200 events and recomputes the actors from them', () => {
    let state = reduceFeed(INITIAL_FEED, event('chat', 0, '最早的'));
    for (let seq = 1; seq <= 200; seq += 1) state = reduceFeed(state, event('chat', seq, 'A'));
    expect(state.events).toHaveLength(200);
    expect(state.events[0].seq).toBe(1);
    expect(state.actors).toEqual(['A']);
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
