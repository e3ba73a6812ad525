import { describe, expect, it } from 'vitest';
import { appendTurn, appendUserTurn, turnRoleLabel } from './chatTurns';

describe('chat turns', () => {
  it('appends after the highest seq', () => {
    const first = appendUserTurn([], '你好');
    expect(first).toEqual([{ seq: 1, role: 'user', content: '你好', state: 'ok' }]);
    expect(
      appendTurn(
        [
          { seq: 5, role: 'user', content: '' },
          { seq: 2, role: 'x', content: '' },
        ],
        'assistant',
        'r',
      ).at(-1),
    ).toEqual({
      seq: 6,
      role: 'assistant',
      content: 'r',
      state: 'ok',
    });
  });

  it.each([
    ['user', '我'],
    ['assistant', '助手'],
    ['system', 'system'],
    ['', '助手'],
  ])('labels the role %j as %j', (role, label) => {
    expect(turnRoleLabel(role)).toBe(label);
  });
});
