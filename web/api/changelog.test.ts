import { describe, expect, it, vi } from 'vitest';

async function loadClient() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://platform.example');
  const { setToken } = await import('./tokenStore');
  setToken('secret');
  return import('./changelog');
}

function answers(...replies: [number, string][]) {
  const fetchMock = vi.fn();
  for (const [status, body] of replies)
    fetchMock.mockResolvedValueOnce(new Response(body || null, { status }));
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

describe('getChangelog', () => {
  it('asks the versioned path plainly, without the token or any header', async () => {
    const { getChangelog } = await loadClient();
    const fetchMock = answers([200, '{"ok":false,"entries":[{"version":"1.0.0"}],"count":57}']);
    await expect(getChangelog({ limit: 20 })).resolves.toEqual({
      current: undefined,
      released: undefined,
      channel: undefined,
      count: 57,
      source: undefined,
      entries: [{ version: '1.0.0', date: undefined, summary: undefined, sections: [] }],
    });
    expect(fetchMock.mock.calls).toEqual([
      ['https://platform.example/api/v1/vra/changelog?limit=20', { cache: 'no-store' }],
    ]);
  });

  it('fails when neither path answers a list of entries', async () => {
    const { getChangelog } = await loadClient();
    answers([200, ''], [200, '{"ok":true}']);
    await expect(getChangelog()).rejects.toThrow('平台应答缺少数据');
  });

  it('falls back to the older path when the versioned one is refused', async () => {
    const { getChangelog } = await loadClient();
    const fetchMock = answers([404, ''], [200, '{"entries":[{"version":"a"},{"version":"b"}]}']);
    const changelog = await getChangelog({ limit: 40, version: 'desktop-1' });
    expect(changelog.count).toBe(2);
    expect(fetchMock.mock.calls[1]).toEqual([
      'https://platform.example/api/changelog?limit=40&version=desktop-1',
      { cache: 'no-store' },
    ]);
  });

  it("raises the second path's refusal when both are refused", async () => {
    const { getChangelog } = await loadClient();
    answers([500, '{"error":"首个"}'], [404, '{"detail":"not here","code":7}']);
    await expect(getChangelog()).rejects.toMatchObject({
      name: 'FeedbackApiError',
      message: 'HTTP 404',
      code: '7',
    });
  });

  it('tries the older path when the versioned one answers a page that is not JSON', async () => {
    const { getChangelog } = await loadClient();
    answers([200, '<!DOCTYPE html><html></html>'], [200, '{"entries":[{"version":"a"}]}']);
    await expect(getChangelog()).resolves.toMatchObject({ count: 1, entries: [{ version: 'a' }] });
    answers([200, '<html>'], [200, '<html>']);
    await expect(getChangelog()).rejects.toMatchObject({ message: '平台应答无法读取（HTTP 200）' });
  });

  it('passes a network failure on without trying the older path', async () => {
    const { getChangelog } = await loadClient();
    const fetchMock = vi.fn().mockRejectedValue(new TypeError('Failed to fetch'));
    vi.stubGlobal('fetch', fetchMock);
    await expect(getChangelog()).rejects.toThrow('Failed to fetch');
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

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
  ])('reads entries with %s', async (_case, entries, expected) => {
    const { normalizeChangelog } = await loadClient();
    const changelog = normalizeChangelog({ entries });
    expect(changelog.entries).toMatchObject(expected);
    expect(changelog.count).toBe(expected.length);
  });

  it('normalises the fields it keeps', async () => {
    const { normalizeChangelog } = await loadClient();
    expect(
      normalizeChangelog({
        current: 215,
        released: 'yes',
        channel: 'stable',
        source: { toString: 'toString' },
        count: '3',
        entries: {},
      }),
    ).toEqual({
      current: '215',
      released: undefined,
      channel: 'stable',
      source: undefined,
      count: 0,
      entries: [],
    });
  });
});
