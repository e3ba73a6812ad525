import { describe, expect, it } from 'vitest';
import { uniqueKeys } from './rowKeys';

describe('uniqueKeys', () => {
  // The keys React has been given so far: rows keep them, so the same list keeps its keys.
  it.each([
    { keys: [], unique: [] },
    { keys: ['a', 'b'], unique: ['a', 'b'] },
    { keys: ['', '', ''], unique: ['', '#1', '#2'] },
    { keys: ['a', 'b', 'a', 'a', 'b'], unique: ['a', 'b', 'a#1', 'a#2', 'b#1'] },
    // a given key that a repeat would have taken is skipped, and itself numbered when it comes later
    { keys: ['a', 'a#1', 'a', 'a'], unique: ['a', 'a#1', 'a#2', 'a#3'] },
    { keys: ['a', 'a', 'a#1', 'a#1'], unique: ['a', 'a#1', 'a#1#1', 'a#1#2'] },
    { keys: ['a#2', 'a', 'a', 'a', 'a'], unique: ['a#2', 'a', 'a#1', 'a#3', 'a#4'] },
  ])('$keys → $unique', ({ keys, unique }) => {
    expect(uniqueKeys(keys)).toEqual(unique);
  });

  it('gives ten thousand rows without ids ten thousand different keys in order', () => {
    const keys = uniqueKeys(Array.from({ length: 10_000 }, () => ''));
    expect(new Set(keys).size).toBe(10_000);
    expect(keys.slice(-2)).toEqual(['#9998', '#9999']);
  });
});
