import { describe, expect, it } from 'vitest';
import { parseMentions } from './mentions';

describe('parseMentions', () => {
  it.each([
    [
      ['  张伟 ', '', '王强'],
      ['张伟', '王强'],
    ],
    ['["规划 Agent"," 核验 Agent "]', ['规划 Agent', '核验 Agent']],
    ['@执行 Agent', ['执行 Agent']],
    ['{"a":1}', ['{"a":1}']],
    ['@', []],
    ['', []],
    ['[null,{"a":1},[" 乙"]," 甲 ",3]', ['甲', '3']],
  ])('%j gives %j', (mentions, names) => {
    expect(parseMentions(mentions)).toEqual(names);
  });
});
