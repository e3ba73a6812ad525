import { describe, expect, it } from 'vitest';
import { createRecentMap } from './recentMap';

describe('a map of the most recent entries', () => {
  it('drops the entry set least recently, counting a key set again as recent', () => {
    const map = createRecentMap<string, number>(2);
    map.set('a', 1);
    map.set('b', 2);
    map.set('a', 3);
    map.set('c', 4);
    expect(['a', 'b', 'c'].map(map.get)).toEqual([3, undefined, 4]);
  });
});
