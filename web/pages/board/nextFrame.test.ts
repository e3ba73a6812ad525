import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onNextFrame } from './nextFrame';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('updates drawn at the next frame', () => {
  it('run together just before the next frame, the latest of each slot only, in the order queued', async () => {
    const ran: string[] = [];
    const board = {};
    const tasks = {};
    onNextFrame(board, () => ran.push('board 1'));
    onNextFrame(tasks, () => ran.push('tasks'));
    onNextFrame(board, () => ran.push('board 2'));
    expect(ran).toEqual([]);
    await vi.advanceTimersByTimeAsync(16);
    expect(ran).toEqual(['board 2', 'tasks']);
    onNextFrame(board, () => ran.push('board 3'));
    await vi.advanceTimersByTimeAsync(16);
    expect(ran).toEqual(['board 2', 'tasks', 'board 3']);
  });
});
