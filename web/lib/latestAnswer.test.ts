import { describe, expect, it } from 'vitest';
import { createLatestAnswerGate } from './latestAnswer';

describe('the latest answer gate', () => {
  it.each([
    ['in the order started', [1, 2], [true, true]],
    ['the older after the newer', [2, 1], [true, false]],
    ['the same one twice', [1, 1], [true, true]],
  ])('accepts answers %s unless a later one was shown', (_, order, accepted) => {
    const gate = createLatestAnswerGate();
    gate.start();
    gate.start();
    expect(order.map((ticket) => gate.accept(ticket))).toEqual(accepted);
  });
});
