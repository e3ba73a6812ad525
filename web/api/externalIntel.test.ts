import { describe, expect, it } from 'vitest';
import * as credentials from './credentials';
import * as intel from './externalIntel';
import { fakePlatform } from './fakePlatform';

describe('external intelligence and credential requests', () => {
  it.each([
    [
      'getExternalIntelPolicy',
      () => intel.getExternalIntelPolicy(),
      'GET',
      '/api/v1/vra/external-intel/policy',
      undefined,
    ],
    [
      'fetchExternalIntel',
      () => intel.fetchExternalIntel(['https://example.com/a?b=1']),
      'POST',
      '/api/v1/vra/external-intel/fetch',
      '{"urls":["https://example.com/a?b=1"]}',
    ],
    [
      'listCredentialPlatforms',
      () => credentials.listCredentialPlatforms(),
      'GET',
      '/api/v1/vra/credentials/supported',
      undefined,
    ],
    [
      'listCredentialStatus',
      () => credentials.listCredentialStatus(),
      'GET',
      '/api/v1/vra/credentials/status',
      undefined,
    ],
    [
      'setCredential',
      () => credentials.setCredential('weibo', 'SUB=abc; path=/'),
      'POST',
      '/api/v1/vra/credentials/set',
      '{"platform":"weibo","cookie":"SUB=abc; path=/"}',
    ],
    [
      'deleteCredential',
      () => credentials.deleteCredential('weibo'),
      'POST',
      '/api/v1/vra/credentials/delete',
      '{"platform":"weibo"}',
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it.each([
    [
      'getExternalIntelPolicy',
      () => intel.getExternalIntelPolicy(),
      {
        ok: false,
        url_allowlist: [],
        min_text_bytes: 1024,
        readonly: true,
        human_review_required: true,
        note: '',
      },
      undefined,
    ],
    [
      'fetchExternalIntel',
      () => intel.fetchExternalIntel(['u']),
      { ok: false, items: [], error: '不在白名单' },
      { ok: false, items: [], error: 'Failed to fetch' },
    ],
    [
      'listCredentialPlatforms',
      () => credentials.listCredentialPlatforms(),
      { ok: false, items: [] },
      undefined,
    ],
    ['listCredentialStatus', () => credentials.listCredentialStatus(), { ok: false, items: [] }, undefined],
    [
      'setCredential',
      () => credentials.setCredential('weibo', 'SUB=abc'),
      { ok: false, reason: '不在白名单' },
      { ok: false, reason: 'Failed to fetch' },
    ],
    [
      'deleteCredential',
      () => credentials.deleteCredential('weibo'),
      { ok: false, reason: '不在白名单' },
      { ok: false, reason: 'Failed to fetch' },
    ],
  ])('%s falls back on a refusal and on no answer', async (_name, call, refused, unreachable) => {
    fakePlatform({ status: 400, body: { error: '不在白名单' } }, 'network');
    await expect(call()).resolves.toEqual(refused);
    await expect(call()).resolves.toEqual(unreachable ?? refused);
  });

  it.each([
    [
      {
        ok: true,
        items: [{ url: 'u', trusted: true, excerpt: 'e', bytes: 12 }],
        audit: { id: 1 },
        code: 'c',
      },
      { ok: true, items: [{ url: 'u', trusted: true, excerpt: 'e', bytes: 12 }], code: 'c' },
    ],
    [
      { ok: true, items: [null, { url: {}, trusted: 'yes', bytes: '12', reason: 7 }, 'u'] },
      { ok: true, items: [{ url: '', trusted: false, excerpt: '', bytes: 0, reason: '7' }] },
    ],
    [
      { ok: 'true', items: { 0: { url: 'u' } }, error: { message: '超时' }, code: ['fetch_timeout'] },
      { ok: false, items: [] },
    ],
    [{ ok: true }, { ok: true, items: [] }],
    [{ items: [] }, { ok: false, items: [] }],
    [
      { ok: false, error: '超时', code: 'fetch_timeout', items: 'x' },
      { ok: false, items: [], error: '超时', code: 'fetch_timeout' },
    ],
  ])('reads a fetch answer %j with ok only when true', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(intel.fetchExternalIntel(['u'])).resolves.toEqual(expected);
  });

  it.each([
    [
      'a well-formed policy',
      { ok: true, url_allowlist: ['https://a.example'], min_text_bytes: 2048, readonly: true, note: '只读' },
      { ok: true, url_allowlist: ['https://a.example'], min_text_bytes: 2048, readonly: true, note: '只读' },
    ],
    [
      'a policy of odd fields',
      {
        ok: 'true',
        url_allowlist: [null, 'https://a.example', {}],
        min_text_bytes: '2048',
        readonly: 'no',
        note: {},
      },
      { ok: true, url_allowlist: ['https://a.example'], min_text_bytes: 1024, readonly: true, note: '' },
    ],
  ])('reads %s; a safety flag stays set unless cleared', async (_case, body, policy) => {
    fakePlatform({ status: 200, body });
    expect(await intel.getExternalIntelPolicy()).toMatchObject({ ...policy, human_review_required: true });
  });

  it('reads credential lists of odd items and action answers of odd fields', async () => {
    fakePlatform(
      { status: 200, body: { platforms: [null, 'weibo', {}, 3] } },
      { status: 200, body: { items: [null, { platform: {} }, { platform: 'weibo', configured: 'true' }] } },
      { status: 200, body: { ok: 'true', reason: { code: 'bad' } } },
      { status: 200, body: { ok: 'false' } },
    );
    expect(await credentials.listCredentialPlatforms()).toEqual({ ok: true, items: ['weibo', '3'] });
    expect(await credentials.listCredentialStatus()).toEqual({
      ok: true,
      items: [{ platform: 'weibo', configured: false }],
    });
    expect(await credentials.setCredential('weibo', 'SUB=abcdefgh')).toEqual({ ok: false });
    expect(await credentials.deleteCredential('weibo')).toEqual({ ok: false });
  });

  it('answers the credential lists, a failed load when the body has no list', async () => {
    fakePlatform(
      { status: 200, body: { platforms: ['weibo', 'v2ex'] } },
      { status: 200, body: { items: [{ platform: 'weibo', configured: true }] } },
      { status: 200, body: { platforms: null } },
    );
    expect(await credentials.listCredentialPlatforms()).toEqual({ ok: true, items: ['weibo', 'v2ex'] });
    expect(await credentials.listCredentialStatus()).toEqual({
      ok: true,
      items: [{ platform: 'weibo', configured: true }],
    });
    expect(await credentials.listCredentialPlatforms()).toEqual({ ok: false, items: [] });
  });
});
