import { describe, expect, it } from 'vitest';
import { fakePlatformText } from './fakePlatform';
import * as memory from './memory';

const EXPERIENCE = {
  id: 'e1',
  situation: '',
  action: '',
  outcome: '',
  confidence: undefined,
  attempts: undefined,
  ok_count: undefined,
  fail_count: undefined,
  reuse_count: undefined,
};

describe('memory answers that are not what they should be', () => {
  it.each([
    ['null items', '{"items":[null,{"id":"e1"},null]}', [EXPERIENCE]],
    ['items of other types', '{"items":[7,"e1",["e1"]]}', []],
    [
      'fields of other types',
      '{"items":[{"id":{"v":1},"action":["先问"],"confidence":"0.8","reuse_count":"12","situation":3}]}',
      [{ ...EXPERIENCE, id: '', situation: '3' }],
    ],
    [
      'prototype names',
      '{"items":[{"id":"__proto__","action":"constructor","__proto__":"x","toString":"y"}]}',
      [{ ...EXPERIENCE, id: '__proto__', action: 'constructor' }],
    ],
  ])('reads experiences from %s', async (_case, text, experiences) => {
    fakePlatformText(text);
    await expect(memory.listExperiences()).resolves.toEqual(experiences);
    await expect(memory.recallMemory('q')).resolves.toEqual(experiences);
  });

  it('raises for a list swapped for an object: no list is no experiences', async () => {
    fakePlatformText('{"items":{"0":{"id":"e1"}}}');
    await expect(memory.listExperiences()).rejects.toThrow('平台应答缺少数据');
    await expect(memory.recallMemory('q')).rejects.toThrow('平台应答缺少数据');
  });

  it('reads candidates field by field, an outcome left out as the empty text', async () => {
    fakePlatformText('{"items":[{"id":"c1","owner":"林晓","created_at":1772845260,"status":"pending"}]}');
    await expect(memory.listMemoryCandidates()).resolves.toEqual([
      {
        id: 'c1',
        owner: '林晓',
        department: '',
        // a time sent as epoch seconds stays a time, not its digits
        created_at: 1772845260,
        situation: '',
        action: '',
        outcome: '',
        status: 'pending',
      },
    ]);
  });

  it.each([
    ['true', '{"ok":true}', true],
    ['the text "false"', '{"ok":"false"}', false],
    ['the text "true"', '{"ok":"true"}', false],
    ['absent', '{}', false],
    ['absent from an empty body', '', false],
  ])('counts a review as done only when ok is true: %s', async (_case, text, ok) => {
    fakePlatformText(text);
    await expect(memory.reviewMemoryCandidate('c1', 'approved', '同意')).resolves.toEqual({ ok });
  });

  it.each([
    ['a refusal by the safety gate', '{"ok":false,"reason":"injection"}', { ok: false, reason: 'injection' }],
    ['an ok of 1 and a reason object', '{"ok":1,"reason":{"code":"x"}}', { ok: false, reason: '' }],
  ])('reads a proposal answer with %s', async (_case, text, answer) => {
    fakePlatformText(text);
    await expect(memory.proposeMemory({ situation: 's', action: 'a', outcome: '' })).resolves.toEqual(answer);
  });

  it('leaves out statistics that are no numbers', async () => {
    fakePlatformText('{"experiences":"9","avg_confidence":null,"total_reuse":75}');
    await expect(memory.getMemoryStats()).resolves.toEqual({
      experiences: undefined,
      avg_confidence: undefined,
      total_reuse: 75,
    });
  });

  it.each([
    ['getMemoryStats', () => memory.getMemoryStats()],
    ['listMemoryCandidates', () => memory.listMemoryCandidates()],
    ['reviewMemoryCandidate', () => memory.reviewMemoryCandidate('c1', 'rejected', '')],
    ['proposeMemory', () => memory.proposeMemory({ situation: 's', action: 'a', outcome: '' })],
    ['recallMemory', () => memory.recallMemory('q')],
  ])('%s fails on an HTML page answered with 200', async (_name, call) => {
    fakePlatformText('<!DOCTYPE html><h1>502 Bad Gateway</h1>');
    await expect(call()).rejects.toThrow('平台应答无法读取（HTTP 200）');
  });
});
