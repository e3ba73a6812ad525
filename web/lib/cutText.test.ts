import { describe, expect, it } from 'vitest';
import { cutText } from './cutText';

describe('cutText', () => {
  it.each([
    ['a short text', 'abc', 5, 'abc'],
    ['a text of the limit', 'abcde', 5, 'abcde'],
    ['a longer text', 'abcdefg', 5, 'abcde…'],
    ['without splitting a pair of surrogates', '😀😀😀', 2, '😀😀…'],
    ['counting a pair as one character', '😀😀', 2, '😀😀'],
  ])('%s', (_case, text, limit, expected) => {
    expect(cutText(text, limit)).toBe(expected);
  });

  it('cuts a text of 100,000 characters to the display limit', () => {
    expect(cutText('长'.repeat(100_000))).toHaveLength(2001);
  });
});
