import { describe, expect, it } from 'vitest';
import { figure } from './executionFigures';
import { fakePlatform } from './fakePlatform';
import { getLlmUsage } from './usage';

const ZERO = {
  total_calls: 0,
  total_prompt_tokens: 0,
  total_completion_tokens: 0,
  total_tokens: 0,
  total_cached_tokens: 0,
  total_est_cost_cny: 0,
  by_model: {},
};

describe('getLlmUsage', () => {
  it.each([
    [undefined, '/api/v1/vra/llm/usage?session_id='],
    ['s 1&x', '/api/v1/vra/llm/usage?session_id=s%201%26x'],
  ])('asks for session %j', async (sessionId, url) => {
    const { sent } = fakePlatform({ status: 200, body: {} });
    await getLlmUsage(sessionId);
    expect(sent()).toMatchObject({ method: 'GET', url });
  });

  it('normalises the totals and passes the models on as received', async () => {
    const by_model = { 'm-1': { calls: '3' } };
    fakePlatform({
      status: 200,
      body: { total_calls: '12', total_tokens: 'many', total_est_cost_cny: 0.12345, by_model, extra: 1 },
    });
    await expect(getLlmUsage('s1')).resolves.toEqual({
      ...ZERO,
      total_calls: 12,
      total_est_cost_cny: 0.12345,
      by_model,
    });
  });

  it('gives {} for models that are no object', async () => {
    fakePlatform({ status: 200, body: { by_model: ['m'] } });
    expect((await getLlmUsage('s1')).by_model).toEqual({});
  });

  it.each([[{ status: 500, body: {} }], ['network' as const]])(
    'falls back to zeros marked as a failure: %j',
    async (answer) => {
      fakePlatform(answer);
      await expect(getLlmUsage('s1')).resolves.toEqual({ ...ZERO, ok: false });
    },
  );
});

describe('figure', () => {
  it.each([
    [12, 12],
    ['12', 12],
    [' 3.5 ', 3.5],
    ['', 0],
    ['  ', 0],
    ['abc', 0],
    ['1e999', 0],
    ['Infinity', 0],
    [['5'], 0],
    [true, 0],
    [{}, 0],
    [null, 0],
  ])('reads %j as %j', (value, number) => {
    expect(figure(value)).toBe(number);
  });
});
