import { describe, expect, it, vi } from 'vitest';
import { formatChangelogVersion } from './ChangelogFormat';
import { WEB_VERSION } from '../../kit/version';

async function loadClient() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://platform.example');
  const { setToken } = await import('../../api/tokenStore');
  setToken('secret');
  return import('./ChangelogApi');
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
      entries: [{ version: '1.0.0' }],
    });
    expect(fetchMock.mock.calls).toEqual([['https://platform.example/api/v1/vra/changelog?limit=20']]);
  });

  it('falls back to the older path when the versioned one is refused', async () => {
    const { getChangelog } = await loadClient();
    const fetchMock = answers([404, ''], [200, '{"entries":[{"version":"a"},{"version":"b"}]}']);
    const changelog = await getChangelog({ limit: 40, version: 'desktop-1' });
    expect(changelog.count).toBe(2);
    expect(fetchMock.mock.calls[1]).toEqual([
      'https://platform.example/api/changelog?limit=40&version=desktop-1',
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

  it('passes a network failure on without trying the older path', async () => {
    const { getChangelog } = await loadClient();
    const fetchMock = vi.fn().mockRejectedValue(new TypeError('Failed to fetch'));
    vi.stubGlobal('fetch', fetchMock);
    await expect(getChangelog()).rejects.toThrow('Failed to fetch');
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it('normalises the fields it keeps', async () => {
    const { normalizeChangelog } = await loadClient();
    expect(
      normalizeChangelog({
        current: 215,
        released: 'yes',
        channel: 'stable',
        source: null,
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

describe('versions', () => {
  it.each([
    ['desktop-0.3.1', '桌面端 v0.3.1'],
    ['1.8.0', 'v1.8.0'],
    ['desktop', 'vdesktop'],
  ])('%s reads %s', (version, text) => {
    expect(formatChangelogVersion(version)).toBe(text);
  });

  it('the web version is the app version marked as web', () => {
    expect(WEB_VERSION).toBe('0.2.15-web');
  });
});
