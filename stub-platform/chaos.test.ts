// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createChaos, MUTATIONS, REFUSING } from './chaos.mjs';

const ANSWER = { ok: true, note: 'n', items: [{ id: 'a', n: 1 }], empty: [] };

/** The text sent for ANSWER under `mutation`, as a route at `path` would send it. */
function sent(
  mutation: string,
  { seed = 1, path = '/api/v1/vra/x', body = ANSWER as unknown, sessions = false } = {},
) {
  const chaos = createChaos();
  chaos.set(mutation, seed, { sessions });
  return chaos.answer('GET', path, [200, body]);
}

const json = (mutation: string) => JSON.parse(sent(mutation).text);

describe('chaos mutations', () => {
  it.each([
    ['null-items', { ok: true, note: 'n', items: [null, { id: 'a', n: 1 }], empty: [null] }],
    ['swapped-containers', { ok: true, note: 'n', items: { 0: ['a', 1] }, empty: {} }],
    ['prototype-values', { ok: true, note: 'constructor', items: [{ id: '__proto__', n: 1 }], empty: [] }],
    ['status-500', { error: 'Internal Server Error' }],
  ])('%s bends the answer into the expected shape', (mutation, expected) => {
    expect(json(mutation)).toEqual(expected);
  });

  it('gives every scalar a value of another type', () => {
    const body = json('wrong-types');
    const types = (value: unknown) => (Array.isArray(value) ? 'array' : typeof value);
    for (const [before, after] of [
      [true, body.ok],
      ['n', body.note],
      ['a', body.items[0].id],
      [1, body.items[0].n],
    ])
      expect(types(after)).not.toBe(types(before));
    expect(body.empty).toEqual([]);
  });

  it('leaves out fields at every depth, the same ones for the same seed and path', () => {
    const wide = { a: 1, b: 2, c: 3, d: 4, e: 5, f: 6, list: [{ g: 7, h: 8, i: 9, j: 10 }] };
    const once = sent('missing-fields', { body: wide }).text;
    expect(once.length).toBeLessThan(JSON.stringify(wide).length);
    expect(sent('missing-fields', { body: wide }).text).toBe(once);
    const others = [2, 3, 4].map((seed) => sent('missing-fields', { body: wide, seed }).text);
    expect(others.some((text) => text !== once)).toBe(true);
  });

  it('keeps prototype key names as own fields that survive parsing', () => {
    const body = json('prototype-keys');
    for (const record of [body, body.items[0]]) {
      expect(Object.keys(record)).toEqual(
        expect.arrayContaining(['constructor', '__proto__', 'toString', 'valueOf', 'hasOwnProperty']),
      );
      expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
    }
    expect(body.items[0].id).toBe('a');
  });

  it('wraps texts in markup and direction controls, every fifth of them 100,000 long', () => {
    const body = JSON.parse(
      sent('long-strings', { body: { texts: Array.from({ length: 150 }, (_, i) => `t${i}`) } }).text,
    );
    const lengths = body.texts.map((text: string) => text.length);
    expect(body.texts[0]).toMatch(/^<img src=x onerror=.*\u202e.*t0/);
    expect(lengths.filter((length: number) => length === 100_000)).toHaveLength(20);
    expect(lengths[4]).toBe(100_000);
    expect(lengths[3]).toBeLessThan(200);
  });

  it.each([
    ['empty-body', 200, 'application/json; charset=utf-8', ''],
    ['html-200', 200, 'text/html; charset=utf-8', expect.stringContaining('<h1>502 Bad Gateway</h1>')],
  ])('%s answers a body that is no JSON', (mutation, status, type, text) => {
    expect(sent(mutation, { body: ANSWER })).toEqual({ status, type, text });
  });

  it('keeps the true answers of the sign-in routes unless told to bend them too', () => {
    for (const mutation of Object.keys(MUTATIONS)) {
      expect(sent(mutation, { path: '/api/v1/vra/login' }).text).toBe(JSON.stringify(ANSWER));
      expect(sent(mutation, { path: '/api/v1/vra/login', sessions: true }).text).not.toBe(
        JSON.stringify(ANSWER),
      );
    }
  });

  it('bends only the answers to actions when told to, keeping loads straight', () => {
    const chaos = createChaos();
    chaos.set('status-500', 1, { actionsOnly: true });
    const status = (method: string) => chaos.answer(method, '/api/v1/vra/x', [200, ANSWER]).status;
    expect(['GET', 'POST', 'PUT', 'PATCH', 'DELETE'].map(status)).toEqual([200, 500, 500, 500, 500]);
  });

  it('names as refusing exactly the mutations whose answers cannot be read', () => {
    const unreadable = (mutation: string) => {
      const { status, text } = sent(mutation);
      if (status >= 400 || !text) return true;
      try {
        JSON.parse(text);
        return false;
      } catch {
        return true;
      }
    };
    expect(Object.keys(MUTATIONS).filter(unreadable)).toEqual(REFUSING);
  });
});
