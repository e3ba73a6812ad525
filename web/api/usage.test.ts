import { describe, expect, it } from 'vitest';
import { figureOf } from '../lib/readers';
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

  it('normalises the totals', async () => {
    fakePlatform({
      status: 200,
      body: { total_calls: '12', total_tokens: 'many', total_est_cost_cny: 0.12345, extra: 1 },
    });
    await expect(getLlmUsage('s1')).resolves.toEqual({
      ...ZERO,
      total_calls: 12,
      total_est_cost_cny: 0.12345,
    });
  });

  it.each([
    // by_model as sent, as read: each model's figures read as figures
    [{ 'm-1': { calls: 3, tokens: '1200' } }, { 'm-1': { calls: 3, tokens: 1200 } }],
    [
      { 'm-1': { calls: 'many', cost: '0x10', nested: { a: 1 } } },
      { 'm-1': { calls: 0, cost: 0, nested: 0 } },
    ],
    [
      { 'm-1': 'x', 'm-2': null, 'm-3': [1] },
      { 'm-1': {}, 'm-2': {}, 'm-3': {} },
    ],
    [['m'], {}],
    ['m', {}],
  ])('reads the models %j as %j', async (by_model, read) => {
    fakePlatform({ status: 200, body: { by_model } });
    expect((await getLlmUsage('s1')).by_model).toEqual(read);
  });

  it.each([
    [{ status: 500, body: {} }],
    ['network' as const],
    // answered, but with no figure of a usable type: no usage of zeros
    [{ status: 200, body: { total_tokens: 'many' } }],
    [{ status: 200, body: { total_calls: null, by_model: ['m'] } }],
  ])('falls back to zeros marked as a failure: %j', async (answer) => {
    fakePlatform(answer);
    await expect(getLlmUsage('s1')).resolves.toEqual({ ...ZERO, ok: false });
  });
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
    expect(figureOf(value)).toBe(number);
  });
});
