import { describe, expect, it } from 'vitest';
import { parseActiveDemand, readImplementedPid } from './activeDemandView';

describe('parseActiveDemand', () => {
  it.each([
    ['an empty record and side keys', '{}', '', '', null],
    ['nothing stored', null, null, null, null],
    ['a pid alone', null, null, ' p9 ', { demandId: '', sessionId: '', pid: 'p9', title: '' }],
    [
      'unparsable JSON with a title',
      '{broken',
      '门户',
      '',
      { demandId: '', sessionId: '', pid: '', title: '门户' },
    ],
    [
      'a record over its side keys',
      JSON.stringify({ demandId: ' d1 ', sessionId: 's1', pid: 'p1', title: ' 导出 ' }),
      '旧',
      'p0',
      { demandId: 'd1', sessionId: 's1', pid: 'p1', title: '导出' },
    ],
    ['a list', '[1]', '', '', null],
    [
      'ids that read as no ids',
      JSON.stringify({ demandId: { id: 1 }, sessionId: '[object Object]', pid: 'p 1', title: '导出' }),
      '',
      '<b>p</b>',
      { demandId: '', sessionId: '', pid: '', title: '导出' },
    ],
  ])('%s', (_name, raw, title, pid, expected) => {
    expect(parseActiveDemand(raw, title, pid)).toEqual(expected);
  });
});

describe('readImplementedPid', () => {
  it.each([
    [' zaq-1 ', 'zaq-1'],
    [JSON.stringify({ pid: ' zaq-1', status: 'implemented' }), 'zaq-1'],
    [JSON.stringify({ status: 'implemented' }), null],
    ['   ', null],
    ['', null],
    [null, null],
    ['42', '42'],
    ['[object Object]', null],
    [JSON.stringify({ pid: { id: 'zaq-1' } }), null],
    [JSON.stringify({ pid: 'zaq 1' }), null],
  ])('%j gives %j', (raw, pid) => {
    expect(readImplementedPid(raw)).toBe(pid);
  });
});
