import { describe, expect, it } from 'vitest';
import {
  collectAcceptanceCriteria,
  describeAcceptanceCoverage,
  evaluateAcceptanceCriteria,
} from './acceptanceCriteria';

const texts = (artifact: unknown, success: unknown) =>
  collectAcceptanceCriteria(artifact, success).map((c) => c.text);

describe('collectAcceptanceCriteria', () => {
  it('collects top-level criteria, then the tasks` criteria, then the success text, numbered without gaps', () => {
    const artifact = {
      tasks: [
        { criteria: ['页面可打开'] },
        'x',
        { title: 'no criteria' },
        { criteria: '导出成功；页面可打开' },
      ],
      acceptance: '  ',
      acceptance_criteria: ['响应 < 2s', '', null, 7],
    };
    expect(collectAcceptanceCriteria(artifact, '导出成功\r\n权限正确')).toEqual([
      { id: 'ac-1', text: '响应 < 2s', source: 'artifact' },
      { id: 'ac-2', text: '7', source: 'artifact' },
      { id: 'ac-3', text: '页面可打开', source: 'artifact' },
      { id: 'ac-4', text: '导出成功', source: 'artifact' },
      { id: 'ac-5', text: '权限正确', source: 'decision' },
    ]);
  });

  it.each([
    ['no artifact and an empty text', null, '', []],
    ['separators in runs, with empty pieces', null, 'a；;b\n\nc;；\n', ['a', 'b', 'c']],
    ['a success list', null, [' a ', null, 'a', { k: 1 }], ['a', '{"k":1}']],
    [
      'fields in their order',
      { criteria: 'b', acceptance: 'c', acceptance_criteria: 'a' },
      3,
      ['a', 'b', 'c'],
    ],
    [
      'two long criteria equal in their first 120 characters',
      null,
      `${'x'.repeat(120)}1;${'x'.repeat(120)}2`,
      ['x'.repeat(120)],
    ],
  ])('%s', (_case, artifact, success, expected) => {
    expect(texts(artifact, success)).toEqual(expected);
  });
});

describe('coverage', () => {
  const criteria = collectAcceptanceCriteria(null, 'a;b');
  it.each([
    [
      'no criteria',
      [],
      {},
      { total: 0, verified: 0, pass: false, honest: false },
      '尚未定义验收标准，无法判定是否达标',
    ],
    [
      'one of two',
      criteria,
      { 'ac-1': { ok: true }, 'ac-2': { ok: 1 } },
      { total: 2, verified: 1, pass: false, honest: true },
      '1/2 条验收标准有证据，还有 1 条待核验',
    ],
    [
      'none of two',
      criteria,
      { 'ac-1': { ok: 'true' }, 'ac-2': null },
      { verified: 0, pass: false },
      '0/2 条验收标准有证据，还有 2 条待核验',
    ],
    [
      'all',
      criteria,
      { 'ac-1': { ok: true }, 'ac-2': { ok: true } },
      { verified: 2, pass: true, unverified: [] },
      '2 条验收标准均有证据，可提交人工验收',
    ],
  ])('%s', (_case, list, evidence, expected, text) => {
    const coverage = evaluateAcceptanceCriteria(list, evidence);
    expect(coverage).toMatchObject(expected);
    expect(describeAcceptanceCoverage(coverage)).toBe(text);
  });

  it('lists the unverified criteria in list order', () => {
    expect(evaluateAcceptanceCriteria(criteria, {}).unverified.map((c) => c.id)).toEqual(['ac-1', 'ac-2']);
  });
});
