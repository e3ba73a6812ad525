// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { register } from './intel.mjs';
import { stubWith } from './stubCall';

const FETCH = '/api/v1/vra/external-intel/fetch';
const SECRET = 'SUB=secret-cookie-value';

function intel() {
  return stubWith(
    { a: { user_id: 'u1', enterprise: { id: 'e1' } }, foreign: { user_id: 'u9', enterprise: { id: 'e2' } } },
    register,
  );
}

const reasons = async (call: ReturnType<typeof intel>['call'], token: string, urls: string[]) =>
  ((await call(token, 'POST', FETCH, { urls }))[1].items as { trusted: boolean; reason?: string }[]).map(
    (item) => item.reason ?? 'trusted',
  );

describe('stub external intelligence', () => {
  it('gives every verdict the card shows', async () => {
    const { call } = intel();
    expect(
      await reasons(call, 'a', [
        'https://news.example.com/ai',
        'https://evil.example.org/',
        'https://news.example.com/timeout',
        'https://news.example.com/inject',
        'https://docs.example.com/short',
      ]),
    ).toEqual(['trusted', 'url_not_allowed', 'fetch_timeout', 'injection', 'text_below_threshold']);
    expect((await call('a', 'POST', FETCH, { urls: [] }))[0]).toBe(400);
  });

  it('fetches a login site once the enterprise stored a login, and keeps no cookie', async () => {
    const { call } = intel();
    expect(await reasons(call, 'a', ['https://weibo.com/u/1'])).toEqual(['credential_missing']);
    expect(
      await call('a', 'POST', '/api/v1/vra/credentials/set', { platform: 'weibo', cookie: ' short ' }),
    ).toEqual([200, { ok: false, reason: 'Cookie 无效' }]);
    expect(
      await call('a', 'POST', '/api/v1/vra/credentials/set', { platform: 'weibo', cookie: SECRET }),
    ).toEqual([200, { ok: true }]);
    expect(await reasons(call, 'a', ['https://weibo.com/u/1'])).toEqual(['trusted']);
    expect(await reasons(call, 'foreign', ['https://weibo.com/u/1'])).toEqual(['credential_missing']);

    const [, status] = await call('a', 'GET', '/api/v1/vra/credentials/status');
    expect(status.items).toContainEqual({ platform: 'weibo', configured: true });
    expect(JSON.stringify(status)).not.toContain(SECRET);

    await call('a', 'POST', '/api/v1/vra/credentials/delete', { platform: 'weibo' });
    expect(await reasons(call, 'a', ['https://weibo.com/u/1'])).toEqual(['credential_missing']);
  });
});
