import { describe, expect, it } from 'vitest';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';
import { listWorkspaceEntries } from './workspace';

describe('workspace entries from odd answers', () => {
  it.each([
    ['null items', { items: [null, { session_id: 's1', goal: 'g' }] }, [{ session_id: 's1', goal: 'g' }]],
    [
      'fields of other types',
      { items: [{ session_id: { id: 's1' }, goal: ['g'] }] },
      [{ session_id: '', goal: '' }],
    ],
    ['items as an object', { items: { 0: { session_id: 's1' } } }, []],
  ])('reads %s', async (_case, body, entries) => {
    fakePlatform({ status: 200, body });
    await expect(listWorkspaceEntries()).resolves.toEqual(entries);
  });

  it('gives no entry for a 200 answer that is not JSON', async () => {
    fakePlatformText(HTML_ERROR_PAGE);
    await expect(listWorkspaceEntries()).resolves.toEqual([]);
  });
});
