import { beforeEach, describe, expect, it, vi } from 'vitest';

type Answer = { status: number; body?: string };

function answerWith({ status, body = '' }: Answer) {
  const fetchMock = vi.fn(async () => new Response(body || null, { status }));
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

async function loadClient(base = 'https://platform.example/') {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', base);
  const request = await import('./request');
  const tokens = await import('./tokenStore');
  return { ...request, ...tokens };
}

const sentHeaders = (fetchMock: ReturnType<typeof answerWith>) =>
  Object.fromEntries((fetchMock.mock.calls[0] as unknown as [string, RequestInit])[1].headers as Headers);

describe('fetchApi failure texts', () => {
  it.each([
    ['error wins over detail', 500, '{"error":"坏了","detail":"细节"}', '坏了'],
    ['detail when error is absent', 500, '{"detail":"无权限"}', '无权限'],
    ['detail when error is empty', 403, '{"error":"","detail":"禁止"}', '禁止'],
    ['status when both are empty', 500, '{"error":"","detail":""}', 'HTTP 500'],
    ['status for an HTML page', 502, '<html><body>Bad gateway</body></html>', 'HTTP 502'],
    ['status for an empty body', 404, '', 'HTTP 404'],
    ['a non-text error in text form', 400, '{"error":{"code":7}}', '{"code":7}'],
    ['a 401 like any other status', 401, '{"error":"token expired"}', 'token expired'],
  ])('%s', async (_case, status, body, message) => {
    const client = await loadClient();
    answerWith({ status, body });
    await expect(client.fetchApi('/api/v1/vra/x')).rejects.toThrow(new Error(message));
  });

  it('answers the body of a 2xx answer, {} when empty, and does not judge ok:false', async () => {
    const client = await loadClient();
    answerWith({ status: 200 });
    await expect(client.fetchApi('/api/v1/vra/x')).resolves.toEqual({});
    answerWith({ status: 200, body: '{"ok":false,"reason":"不行"}' });
    await expect(client.fetchApi('/api/v1/vra/x')).resolves.toEqual({ ok: false, reason: '不行' });
  });

  it.each([
    ['an HTML page', '<!DOCTYPE html><html><body>502 Bad Gateway</body></html>'],
    ['a cut-off JSON text', '{"items":[1,2'],
  ])('fails a 2xx answer whose body is %s', async (_case, body) => {
    const client = await loadClient();
    answerWith({ status: 200, body });
    await expect(client.fetchApi('/api/v1/vra/x')).rejects.toThrow('平台应答无法读取（HTTP 200）');
  });

  it('lets a network failure through unchanged', async () => {
    const client = await loadClient();
    vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('Failed to fetch')));
    await expect(client.fetchApi('/api/v1/vra/x')).rejects.toThrow('Failed to fetch');
    await expect(client.fetchApiResult('/api/v1/vra/x')).rejects.toThrow('Failed to fetch');
  });
});

describe('fetchApiResult', () => {
  it.each([
    [200, '', { ok: true, status: 200, data: {} }],
    [500, '{"detail":"x"}', { ok: false, status: 500, data: { detail: 'x' } }],
    [299, 'not json', { ok: false, status: 299, data: {} }],
    [500, '<html>Bad gateway</html>', { ok: false, status: 500, data: {} }],
  ])('status %i body %j', async (status, body, expected) => {
    const client = await loadClient();
    answerWith({ status, body });
    await expect(client.fetchApiResult('/api/v1/vra/x')).resolves.toEqual(expected);
  });
});

describe('request building', () => {
  beforeEach(() => localStorage.clear());

  it('sends only Content-Type without a token, and the bearer token once one is set', async () => {
    const client = await loadClient();
    let fetchMock = answerWith({ status: 200 });
    await client.fetchApi('/api/v1/vra/me');
    expect(sentHeaders(fetchMock)).toEqual({ 'content-type': 'application/json' });

    client.setToken('t-123');
    expect(localStorage.getItem('kvq_token')).toBe('t-123');
    fetchMock = answerWith({ status: 200 });
    await client.fetchApi('/api/v1/vra/me', { method: 'POST', body: '{}' });
    expect(sentHeaders(fetchMock)).toEqual({
      'content-type': 'application/json',
      authorization: 'Bearer t-123',
    });

    client.setToken('');
    expect(localStorage.getItem('kvq_token')).toBeNull();
    fetchMock = answerWith({ status: 200 });
    await client.fetchApi('/api/v1/vra/me');
    expect(sentHeaders(fetchMock)).not.toHaveProperty('authorization');
  });

  it("lets the caller's Content-Type replace the default", async () => {
    const client = await loadClient();
    const fetchMock = answerWith({ status: 200 });
    await client.fetchApi('/api/v1/vra/x', { headers: { 'Content-Type': 'text/plain', 'X-Extra': '1' } });
    expect(sentHeaders(fetchMock)).toEqual({ 'content-type': 'text/plain', 'x-extra': '1' });
  });

  it.each([
    ['https://p.example', 'https://p.example/api/v1/vra/x'],
    ['https://p.example/', 'https://p.example/api/v1/vra/x'],
    ['https://p.example///', 'https://p.example/api/v1/vra/x'],
    ['', '/api/v1/vra/x'],
  ])('base %j requests %s', async (base, url) => {
    const client = await loadClient(base);
    const fetchMock = answerWith({ status: 200 });
    await client.fetchApi('/api/v1/vra/x', { method: 'DELETE' });
    expect(fetchMock).toHaveBeenCalledWith(url, expect.objectContaining({ method: 'DELETE' }));
  });
});

describe('token store', () => {
  it('loads the stored token once, when the client starts', async () => {
    localStorage.setItem('kvq_token', 'stored');
    const client = await loadClient();
    expect(client.getToken()).toBe('stored');
    localStorage.setItem('kvq_token', 'changed elsewhere');
    expect(client.getToken()).toBe('stored');
  });

  it('clears only a token that did not change since the sign-out began', async () => {
    const client = await loadClient();
    client.setToken('old');
    client.setToken('newer');
    expect(client.clearTokenIfUnchanged('old')).toBe(false);
    expect(client.getToken()).toBe('newer');
    expect(client.clearTokenIfUnchanged('newer')).toBe(true);
    expect(client.getToken()).toBe('');
  });

  it('replaces the token in memory and then raises when storage refuses the write', async () => {
    const client = await loadClient();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => client.setToken('t')).toThrow('full');
    expect(client.getToken()).toBe('t');
  });
});
