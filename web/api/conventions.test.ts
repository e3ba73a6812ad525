import { describe, expect, it } from 'vitest';
import { isFigure, isList, isPlainObject } from '../lib/readers';
import { enc, holdsData, jsonBody, okOnlyWhenTrue, okUnlessFalse, withFallback } from './conventions';

describe('wrapper conventions', () => {
  it('encodes path values as URI components', () => {
    expect(enc('a/b?c&d#e f')).toBe('a%2Fb%3Fc%26d%23e%20f');
    expect(enc("-_.!~*'()")).toBe("-_.!~*'()");
    expect(enc('需求')).toBe('%E9%9C%80%E6%B1%82');
  });

  it('keeps body keys in the order given', () => {
    expect(jsonBody({ b: 1, a: 2 })).toBe('{"b":1,"a":2}');
  });

  it.each([
    [{}, true, false],
    [{ ok: true }, true, true],
    [{ ok: false }, false, false],
    [{ ok: 0 }, true, false],
    [{ ok: 1 }, true, true],
    [{ ok: 'false' }, true, false],
    [{ ok: 'true' }, true, false],
    [{ ok: {} }, true, false],
    [null, true, false],
    [[{ ok: false }], true, false],
  ])('ok rules for %j', (body, unlessFalse, onlyWhenTrue) => {
    expect(okUnlessFalse(body)).toBe(unlessFalse);
    expect(okOnlyWhenTrue(body)).toBe(onlyWhenTrue);
  });

  const FIELDS = { total: isFigure, by_status: isPlainObject, items: isList };
  it.each([
    [{ total: 0 }, true],
    [{ total: '12' }, true],
    [{ by_status: {} }, true],
    [{ items: [] }, true],
    [{ total: 'many' }, false],
    [{ by_status: 'x' }, false],
    [{ items: {} }, false],
    [{ total: null, by_status: [], items: 'a' }, false],
    [{ total: 3, ok: false }, false],
    [{ ok: true }, false],
    [Object.create({ total: 3 }), false],
    [[{ total: 3 }], false],
  ])('a body %j is data only with a field of a usable type: %j', (body, data) => {
    expect(holdsData(body, FIELDS)).toBe(data);
  });

  it('answers the fallback built from the failure', async () => {
    const answer = await withFallback(
      () => Promise.reject(new Error('HTTP 500')),
      (error) => ({ ok: false, error: (error as Error).message }),
    );
    expect(answer).toEqual({ ok: false, error: 'HTTP 500' });
  });
});
