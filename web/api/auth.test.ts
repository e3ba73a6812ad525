import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakePlatform as platform, type FakeAnswer as Answer } from './fakePlatform';

async function loadClient() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://p.example');
  return { ...(await import('./auth')), ...(await import('./tokenStore')) };
}

const enterprise = { id: 'e-1', name: '澄枢科技有限公司', short: '澄枢', industry: '软件', size: '50-200人' };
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
    [
      { resendAfter: '5', channel: { name: 'console' } },
      { resendAfter: 60, channel: undefined },
    ],
    [null, { resendAfter: 60, channel: undefined }],
    [[30], { resendAfter: 60, channel: undefined }],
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

  // A code the platform says it did not send is never reported as sent.
  it.each([
    [{ ok: false, error: '手机号未注册' }, '手机号未注册'],
    [{ ok: false, reason: '发送过于频繁', resendAfter: 60 }, '发送过于频繁'],
    [{ ok: false }, '平台未受理该请求'],
  ])('throws for a 2xx answer %j that says ok false', async (body, text) => {
    const client = await loadClient();
    platform({ status: 200, body });
    await expect(client.sendSmsCode('13800000001')).rejects.toThrow(text);
  });
});

describe('searchEnterprises', () => {
  it('encodes the query and answers the items, and raises without them', async () => {
    const client = await loadClient();
    const { sent } = platform({ status: 200, body: { items: [enterprise] } }, { status: 200, body: {} });
    await expect(client.searchEnterprises('A&B c')).resolves.toEqual([enterprise]);
    expect(sent().url).toBe('https://p.example/api/v1/vra/enterprises?q=A%26B%20c');
    await expect(client.searchEnterprises('')).rejects.toThrow('平台应答缺少数据');
    expect(sent(1).url).toBe('https://p.example/api/v1/vra/enterprises?q=');
  });

  const blank = { id: '', name: '', short: '', industry: '', size: '' };
  it.each([
    ['null and scalar items', { items: [null, 7, 'x', [], enterprise] }, [enterprise]],
    [
      'fields of other types',
      { items: [{ id: 5, name: { zh: '名' }, short: null, industry: ['软件'], size: true, extra: 1 }] },
      [{ ...blank, id: '5' }],
    ],
    [
      'inherited names',
      { items: [JSON.parse('{"__proto__": {"name": "x"}, "id": "e2"}')] },
      [{ ...blank, id: 'e2' }],
    ],
  ])('reads %s', async (_case, body, expected) => {
    const client = await loadClient();
    platform({ status: 200, body });
    await expect(client.searchEnterprises('')).resolves.toStrictEqual(expected);
  });

  it.each([
    ['items that are no list', { items: { 0: enterprise } }],
    ['a body that is a list', [enterprise]],
  ])('raises for %s: the search failed', async (_case, body) => {
    const client = await loadClient();
    platform({ status: 200, body });
    await expect(client.searchEnterprises('')).rejects.toThrow('平台应答缺少数据');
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
      enterprise_id: 'e-1',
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
    [
      'a token that is no text',
      { status: 200, body: { token: 12345, user } },
      '登录失败：平台的答复缺少登录凭证或用户信息，请重试',
    ],
    [
      'a user that is a list',
      { status: 200, body: { token: 't-new', user: [user] } },
      '登录失败：平台的答复缺少登录凭证或用户信息，请重试',
    ],
    [
      'a user without a phone',
      { status: 200, body: { token: 't-new', user: { ...user, phone: { n: 1 } } } },
      '登录失败：平台的答复缺少登录凭证或用户信息，请重试',
    ],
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
    await expect(client.postLogin('13800000001', '123456')).resolves.toStrictEqual({
      token: 't-login',
      user,
    });
    expect(sent()).toMatchObject({
      url: 'https://p.example/api/v1/vra/login',
      body: '{"phone":"13800000001","code":"123456"}',
    });
    expect(client.getToken()).toBe('t-login');
  });

  it.each([
    [
      'objects for the name, the department and the enterprise',
      { ...user, display_name: { text: '张三' }, department: ['研发部'], enterprise: { id: { v: 1 } } },
      {
        ...user,
        display_name: '',
        department: '',
        enterprise: { id: '', name: '', short: '', industry: '', size: '' },
      },
    ],
    [
      'an enterprise that is no record, a number phone',
      { ...user, phone: 13800000001, enterprise: '澄枢' },
      { ...user, enterprise: null },
    ],
    [
      'no enterprise',
      { phone: '13800000001' },
      { phone: '13800000001', enterprise: null, department: '', display_name: '' },
    ],
  ])('reads the user of an answer with %s field by field', async (_case, answered, expected) => {
    const client = await loadClient();
    platform({ status: 200, body: { token: 't-odd', user: answered } });
    await expect(client.postLogin('13800000001', '123456')).resolves.toStrictEqual({
      token: 't-odd',
      user: expected,
    });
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
    [{ status: 200, body: { user: 'u1' } }, null],
    [
      { status: 200, body: { user: { user_id: 7, role: { name: 'admin' }, x: 1 } } },
      { user_id: '7', role: '' },
    ],
    [{ status: 401, body: { error: 'token invalid' } }, null],
    ['network', null],
  ] as [Answer, unknown][])('answer %j gives %j', async (answer, expected) => {
    const client = await loadClient();
    platform(answer);
    await expect(client.getCurrentUser()).resolves.toStrictEqual(expected);
  });
});
