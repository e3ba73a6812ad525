import { beforeEach, describe, expect, it, vi } from 'vitest';

type Call = [string, RequestInit];

function answerWith(status: number, body = '') {
  const fetchMock = vi.fn(async () => new Response(body || null, { status }));
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

async function loadClient() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://platform.example/');
  const request = await import('./feedbackRequest');
  const api = await import('./feedback');
  const { setToken } = await import('./tokenStore');
  return { ...request, ...api, setToken };
}

const sent = (fetchMock: ReturnType<typeof answerWith>, index = 0) => {
  const [url, init] = fetchMock.mock.calls[index] as unknown as Call;
  return {
    url,
    method: init.method ?? 'GET',
    headers: Object.fromEntries(init.headers as Headers),
    body: init.body,
  };
};

beforeEach(() => vi.resetModules());

describe('fetchFeedbackApi', () => {
  it.each([
    ['error over detail', 500, '{"error":"坏了","detail":"细节","code":"E1"}', '坏了', 'E1'],
    ['detail without error', 403, '{"detail":"无权限"}', '无权限', undefined],
    ['status for a page that is not JSON', 500, '<html>oops</html>', 'HTTP 500', undefined],
    ['a numeric code as text', 409, '{"error":"冲突","code":42}', '冲突', '42'],
    ['ok false on a 2xx answer', 200, '{"ok":false,"error":"内容违规"}', '内容违规', undefined],
    ['ok false without error', 200, '{"ok":false,"detail":"x"}', '请求失败', undefined],
    [
      'a page that is not JSON in a 2xx answer',
      200,
      '<html>502</html>',
      '平台应答无法读取（HTTP 200）',
      undefined,
    ],
    ['a code that is an object', 409, '{"error":"冲突","code":{"toString":"toString"}}', '冲突', undefined],
  ])('raises FeedbackApiError: %s', async (_case, status, body, message, code) => {
    const client = await loadClient();
    answerWith(status, body);
    const error = await client.fetchFeedbackApi('/api/v1/vra/feedback').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(client.FeedbackApiError);
    expect(error).toMatchObject({ name: 'FeedbackApiError', message, status, code, unauthorized: false });
  });

  it('marks a 401 as an expired sign-in', async () => {
    const client = await loadClient();
    answerWith(401, '{"error":"token expired"}');
    await expect(client.fetchFeedbackApi('/x')).rejects.toMatchObject({ unauthorized: true, status: 401 });
  });

  it('sends the platform headers with the caller winning, and answers the body', async () => {
    const client = await loadClient();
    client.setToken('tok-1');
    const fetchMock = answerWith(200, '{"items":[]}');
    await expect(
      client.fetchFeedbackApi('/api/v1/vra/feedback', { headers: { 'X-Trace': '1' } }),
    ).resolves.toEqual({
      items: [],
    });
    expect(sent(fetchMock)).toMatchObject({
      url: 'https://platform.example/api/v1/vra/feedback',
      headers: { 'content-type': 'application/json', authorization: 'Bearer tok-1', 'x-trace': '1' },
    });
  });

  it('passes a network failure on unchanged', async () => {
    const client = await loadClient();
    vi.stubGlobal('fetch', vi.fn().mockRejectedValue(new TypeError('Failed to fetch')));
    const error = await client.fetchFeedbackApi('/x').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TypeError);
  });
});

describe('buildQuery', () => {
  it.each([
    [{}, ''],
    [{ status: '', limit: undefined }, ''],
    [{ status: 'pending', limit: 0 }, '?status=pending&limit=0'],
    [{ 'a b': 'x&y=z' }, '?a%20b=x%26y%3Dz'],
  ])('%j gives %j', async (fields, query) => {
    const { buildQuery } = await loadClient();
    expect(buildQuery(fields)).toBe(query);
  });
});

describe('feedback operations', () => {
  it('list counts the items when the body has no count, defaults to an empty list, and fails on an empty answer', async () => {
    const client = await loadClient();
    let fetchMock = answerWith(200, '{"items":[{"id":"1"},{"id":"2"}]}');
    await expect(client.listFeedback({ status: 'pending', limit: 5 })).resolves.toMatchObject({
      ok: true,
      count: 2,
      items: [{ id: '1' }, { id: '2' }],
    });
    expect(sent(fetchMock).url).toBe('https://platform.example/api/v1/vra/feedback?status=pending&limit=5');
    fetchMock = answerWith(200, '{"count":9}');
    await expect(client.listFeedback()).resolves.toEqual({ ok: true, count: 9, items: [] });
    expect(sent(fetchMock).url).toBe('https://platform.example/api/v1/vra/feedback');
    answerWith(200, '');
    await expect(client.listFeedback()).rejects.toThrow('平台应答缺少数据');
  });

  it('submits the trimmed content and leaves out an unset category and no images', async () => {
    const client = await loadClient();
    const fetchMock = answerWith(200, '{"ok":true,"feedback":{"id":"f1"}}');
    await expect(
      client.submitFeedback({ content: '  卡住了 ', category: '', images: [] }),
    ).resolves.toMatchObject({ ok: true, feedback: { id: 'f1' } });
    await client.submitFeedback({
      content: 'x',
      category: 'bug',
      images: [{ mime: 'image/png', data_base64: 'AA' }],
    });
    expect(sent(fetchMock, 0)).toMatchObject({ method: 'POST', body: '{"content":"卡住了"}' });
    expect(JSON.parse(String(sent(fetchMock, 1).body))).toEqual({
      content: 'x',
      category: 'bug',
      images: [{ mime: 'image/png', data_base64: 'AA' }],
    });
  });

  it('encodes the report and attachment ids in their paths', async () => {
    const client = await loadClient();
    const fetchMock = answerWith(200, '{"feedback":{"id":"a/b"},"attachment":{}}');
    await client.getFeedback('a/b');
    await client.updateFeedback('a/b', { status: 'replied' });
    await client.getFeedbackAttachment('a/b', 'x y');
    await client.getFeedbackOverview();
    expect(
      fetchMock.mock.calls.map((_, i) => `${sent(fetchMock, i).method} ${sent(fetchMock, i).url}`),
    ).toEqual([
      'GET https://platform.example/api/v1/vra/feedback/a%2Fb',
      'PATCH https://platform.example/api/v1/vra/feedback/a%2Fb',
      'GET https://platform.example/api/v1/vra/feedback/a%2Fb/attachments/x%20y',
      'GET https://platform.example/api/v1/vra/feedback/overview',
    ]);
    expect(sent(fetchMock, 1).body).toBe('{"status":"replied"}');
  });
});

describe('feedback answers that are not what they should be', () => {
  it('reads reports: items that are no records are skipped, fields of another kind read as none', async () => {
    const client = await loadClient();
    answerWith(
      200,
      JSON.stringify({
        count: '9',
        items: [
          null,
          { id: 1, status: 'constructor', content: { text: 'x' }, attachments: 'a', reply: null },
          ['x'],
        ],
      }),
    );
    await expect(client.listFeedback()).resolves.toEqual({
      ok: true,
      count: 1,
      items: [
        {
          id: '1',
          status: 'constructor',
          status_label: undefined,
          content: '',
          category: '',
          created_at: '',
          user_name: undefined,
          attachments: [],
          reply: undefined,
        },
      ],
    });
  });

  it.each([
    ['no report', '{"ok":true}'],
    ['a text for the report', '{"feedback":"f1"}'],
    ['a list for the report', '{"feedback":[{"id":"f1"}]}'],
  ])('answers no report for %s', async (_case, body) => {
    const client = await loadClient();
    answerWith(200, body);
    await expect(client.getFeedback('f1')).resolves.toEqual({ ok: true, feedback: null });
  });

  it('reads the overview and an attachment as figures and texts', async () => {
    const client = await loadClient();
    const fetchMock = vi.fn();
    fetchMock
      .mockResolvedValueOnce(new Response('{"stats":{"pending":"3","replied":2},"overdue_count":null}'))
      .mockResolvedValueOnce(new Response('{"attachment":{"mime":{},"data_base64":["AA"]}}'));
    vi.stubGlobal('fetch', fetchMock);
    await expect(client.getFeedbackOverview()).resolves.toEqual({
      stats: { pending: undefined, processing: undefined, replied: 2 },
      overdue_count: undefined,
    });
    await expect(client.getFeedbackAttachment('f1', 'a1')).resolves.toEqual({
      attachment: { mime: '', data_base64: '' },
    });
  });
});
