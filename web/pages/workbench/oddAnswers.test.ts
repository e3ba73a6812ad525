import { describe, expect, it } from 'vitest';
import { readIntelItems } from './intelAnswer';
import { freezeRefusalText } from './StandardPathFreeze';

describe('workbench texts from odd answers', () => {
  it.each([
    ['constructor', 'constructor'],
    ['__proto__', '__proto__'],
    [{ code: 'x' }, '未知原因'],
    [null, '未知原因'],
    ['injection', '内容未通过安全检测'],
  ])('words the freeze refusal %j as %j', (reason, text) => {
    expect(freezeRefusalText(reason)).toBe(text);
  });

  it('reads fetched sources that are records, with texts and figures where they belong', () => {
    expect(readIntelItems([null, { url: {}, trusted: 'yes', bytes: '12', reason: 7 }])).toEqual([
      { url: '', trusted: false, excerpt: '', bytes: 0, reason: '7' },
    ]);
    expect(readIntelItems('items')).toEqual([]);
  });
});
