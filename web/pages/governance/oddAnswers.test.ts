import { describe, expect, it } from 'vitest';
import { formatChangelogVersion, readChangelogEntries } from './ChangelogFormat';
import { readFeedback, readFeedbackItems } from './FeedbackRecord';
import { getStatusLabel } from './FeedbackRules';
import { readGateReport, readLoopComparison, readQuota } from './GovernanceRecords';

describe('changelog entries from odd answers', () => {
  it.each([
    ['no version', [{ sections: [] }], [{ version: '', sections: [] }]],
    ['sections that are no list', [{ version: '1.0', sections: 'x' }], [{ version: '1.0', sections: [] }]],
    [
      'items that are no list, and odd items',
      [{ version: 2, sections: [null, { title: {}, items: 'a' }, { items: ['b', null, {}] }] }],
      [{ version: '2', sections: [{ items: [] }, { items: ['b'] }] }],
    ],
    ['entries that are no records', [null, 'x', ['y']], []],
    ['entries that are no list', { 0: { version: '1' } }, []],
  ])('%s', (_, entries, expected) => {
    const read = readChangelogEntries(entries);
    expect(read).toMatchObject(expected);
    expect(read.map((entry) => formatChangelogVersion(entry.version))).not.toContain('vundefined');
  });
});

describe('feedback reports from odd answers', () => {
  it('reads no report from an answer without one', () => {
    expect([undefined, null, 'x', []].map(readFeedback)).toEqual([null, null, null, null]);
  });

  it.each([
    ['constructor', 'constructor'],
    ['toString', 'toString'],
    [{}, '未知'],
    ['replied', '已回复'],
  ])('labels the status %j as %j', (status, label) => {
    expect(getStatusLabel(readFeedback({ status })!)).toBe(label);
  });

  it('skips items that are no records and reads the fields of the others as texts', () => {
    const items = readFeedbackItems([null, { id: 1, content: { text: 'x' }, attachments: 'a' }]);
    expect(items).toEqual([expect.objectContaining({ id: '1', content: '', status: '', attachments: [] })]);
  });
});

describe('governance answers', () => {
  it('leaves a missing pass rate absent, so that it reads as a dash, and skips odd recent checks', () => {
    expect(readGateReport({ total: 'x', recent: [null, { time: 1, pass: 'yes' }] })).toMatchObject({
      total: 0,
      pass_rate: null,
      recent: [{ time: '1', pass: false, reason: '' }],
    });
    expect(readGateReport('<html>')).toBeNull();
  });

  it('reads quota rows and loop comparisons that are no records as none', () => {
    expect(readQuota([null, { period: {}, used_tokens: '12' }])).toEqual([
      { period: '', used_tokens: 0, used_cost_cny: 0, blocked: false },
    ]);
    expect(readLoopComparison({ current: null, previous: [] })).toMatchObject({
      current: null,
      previous: null,
    });
  });
});
