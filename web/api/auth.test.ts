import { beforeEach, describe, expect, it, vi } from 'vitest';

type Answer = { status: number; body?: unknown } | 'network';

/** Answers each request in turn; records what was sent. */
function platform(...answers: Answer[]) {
  const fetchMock = vi.fn(async () => {
    const answer = answers.shift() ?? { status: 200, body: {} };
    if (answer === 'network') throw new TypeError('Failed to fetch');
    return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), {
      status: answer.status,
    });
  });
  vi.stubGlobal('fetch', fetchMock);
  const sent = (i = 0) => {
    const [url, init] = fetchMock.mock.calls[i] as unknown as [string, RequestInit];
    return {
      url,
      method: init.method ?? 'GET',
      body: init.body as string | undefined,
      authorization: (init.headers as Headers).get('authorization'),
    };
  };
  return { fetchMock, sent };
}

async function loadClient() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://p.example');
  return { ...(await import('./auth')), ...(await import('./tokenStore')) };
}

const enterprise = { id: 'e 1', name: '澄枢科技有限公司', short: '澄枢', industry: '软件', size: '50-200人' };
const user = { phone: '13800000001', enterprise, department: '研发部', display_name: '张三' };

beforeEach(() => localStorage.clear());

describe('sendSmsCode', () => {
  it.each([
    [
      { resendAfter: 0, channel: 'sms' },
      { resendAfter: 0, channel: 'sms' },
    ],
    [{}, { resendAfter: 60, channel: undefined }],
    [
      { resendAfter: null, channel: 'console', code: '123456', x: 1 },
      { resendAfter: 60, channel: 'console' },
    ],
  ])('answer %j gives %j', async (body, expected) => {
    const client = await loadClient();
    const { sent } = platform({ status: 200, body });
    const result = await client.sendSmsCode('13800000001');
    expect(result).toStrictEqual(expected);
    expect(sent()).toMatchObject({
      url: 'https://p.example/api/v1/vra/sms/send-code',
      method: 'POST',
      body: '{"phone":"13800000001"}',
    });
  });

  it('throws the platform text', async () => {
    const client = await loadClient();
    platform({ status: 429, body: { error: '请求过于频繁' } });
    await expect(client.sendSmsCode('13800000001')).rejects.toThrow('请求过于频繁');
  });
});

describe('searchEnterprises', () => {
  it('encodes the query and answers the items, or nothing without them', async () => {
    const client = await loadClient();
    const { sent } = platform({ status: 200, body: { items: [enterprise] } }, { status: 200, body: {} });
    await expect(client.searchEnterprises('A&B c')).resolves.toEqual([enterprise]);
    expect(sent().url).toBe('https://p.example/api/v1/vra/enterprises?q=A%26B%20c');
    await expect(client.searchEnterprises('')).resolves.toBeUndefined();
    expect(sent(1).url).toBe('https://p.example/api/v1/vra/enterprises?q=');
  });
});

describe('sign-in and registration', () => {
  it('registers with the enterprise id and a trimmed invite code, then stores the token', async () => {
    const client = await loadClient();
    const { sent } = platform(
      { status: 200, body: { token: 't-reg', user } },
      { status: 200, body: { token: 't-reg2', user } },
    );
    const answer = await client.postRegister(
      '13800000001',
      '123456',
      enterprise,
      '研发部',
      '张三',
      '  INV-1 ',
    );
    expect(answer).toEqual({ token: 't-reg', user });
    expect(JSON.parse(sent().body!)).toEqual({
      phone: '13800000001',
      code: '123456',
      enterprise_id: 'e 1',
      department: '研发部',
      display_name: '张三',
      invite_code: 'INV-1',
    });
    expect(localStorage.getItem('kvq_token')).toBe('t-reg');
    await client.postRegister('13800000001', '123456', enterprise, '研发部', '');
    expect(JSON.parse(sent(1).body!).invite_code).toBe('');
  });

  it.each([
    ['a refused code', { status: 400, body: { error: '验证码错误' } }, '验证码错误'],
    [
      'an answer without a token',
      { status: 200, body: { user } },
      '登录失败：平台的答复缺少登录凭证或用户信息，请重试',
    ],
    [
      'an answer without a user',
      { status: 200, body: { token: 't-new' } },
      '登录失败：平台的答复缺少登录凭证或用户信息，请重试',
    ],
    ['an empty answer', { status: 200 }, '登录失败：平台的答复缺少登录凭证或用户信息，请重试'],
  ])('%s fails and keeps the earlier token', async (_case, answer, message) => {
    const client = await loadClient();
    client.setToken('t-earlier');
    platform(answer as Answer, answer as Answer);
    await expect(client.postLogin('13800000001', '000000')).rejects.toThrow(message);
    await expect(client.postRegister('13800000001', '000000', enterprise, '研发部', '', 'X')).rejects.toThrow(
      message,
    );
    expect(client.getToken()).toBe('t-earlier');
    expect(localStorage.getItem('kvq_token')).toBe('t-earlier');
  });

  it('signs in and stores the token', async () => {
    const client = await loadClient();
    const { sent } = platform({ status: 200, body: { token: 't-login', user, extra: 1 } });
    await expect(client.postLogin('13800000001', '123456')).resolves.toEqual({
      token: 't-login',
      user,
      extra: 1,
    });
    expect(sent()).toMatchObject({
      url: 'https://p.example/api/v1/vra/login',
      body: '{"phone":"13800000001","code":"123456"}',
    });
    expect(client.getToken()).toBe('t-login');
  });
});

describe('postLogout', () => {
  it.each([
    ['answered', { status: 200, body: { ok: true } }],
    ['refused', { status: 401, body: { error: 'bad token' } }],
    ['unreachable', 'network'],
  ] as [string, Answer][])(
    'clears the token when the platform is %s, after sending it',
    async (_case, answer) => {
      const client = await loadClient();
      client.setToken('t-1');
      const { sent } = platform(answer);
      await expect(client.postLogout()).resolves.toBeUndefined();
      expect(sent()).toMatchObject({
        url: 'https://p.example/api/v1/vra/logout',
        method: 'POST',
        authorization: 'Bearer t-1',
      });
      expect(localStorage.getItem('kvq_token')).toBeNull();
      expect(client.getToken()).toBe('');
    },
  );

  it('keeps the token of a sign-in that completed while the sign-out was under way', async () => {
    const client = await loadClient();
    client.setToken('t-old');
    let answerLogout!: () => void;
    vi.stubGlobal(
      'fetch',
      vi.fn(
        () =>
          new Promise<Response>(
            (resolve) => (answerLogout = () => resolve(new Response('{}', { status: 200 }))),
          ),
      ),
    );
    const signingOut = client.postLogout();
    client.setToken('t-new');
    answerLogout();
    await signingOut;
    expect(client.getToken()).toBe('t-new');
    expect(localStorage.getItem('kvq_token')).toBe('t-new');
  });
});

describe('getCurrentUser', () => {
  it.each([
    [
      { status: 200, body: { user: { user_id: 'u1', role: 'tenant_admin' } } },
      { user_id: 'u1', role: 'tenant_admin' },
    ],
    [{ status: 200, body: {} }, null],
    [{ status: 401, body: { error: 'token invalid' } }, null],
    ['network', null],
  ] as [Answer, unknown][])('answer %j gives %j', async (answer, expected) => {
    const client = await loadClient();
    platform(answer);
    await expect(client.getCurrentUser()).resolves.toEqual(expected);
  });
});
