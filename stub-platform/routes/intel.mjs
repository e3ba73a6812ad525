// External intelligence and the enterprise's platform logins, in memory. Fetching is simulated
// from the URL alone: sources outside the allow-list are refused, login sites need the
// enterprise's stored login, and words in the path pick the platform's other verdicts
// ("timeout", "inject", "short"). A saved cookie is never kept: only that one was configured.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const POLICY = {
  ok: true,
  url_allowlist: [
    'https://news.example.com/',
    'https://docs.example.com/',
    'https://weibo.com/',
    'https://xueqiu.com/',
  ],
  min_text_bytes: 1024,
  readonly: true,
  human_review_required: true,
  note: '只读抓取白名单来源；抓取内容为不可信候选，需人审后才能引用。',
};
export const CREDENTIAL_PLATFORMS = ['xiaohongshu', 'xueqiu', 'weibo', 'bilibili', 'v2ex'];
/** Sites that need a signed-in account, by the allow-list entry they are fetched under. */
const LOGIN_SITES = { 'https://weibo.com/': 'weibo', 'https://xueqiu.com/': 'xueqiu' };
const MAX_URLS = 5;
const MIN_COOKIE = 10;

const refuse = (error) => [400, { ok: false, error }];

function verdict(url, configured) {
  const source = POLICY.url_allowlist.find((entry) => url.startsWith(entry));
  const refused = (reason, bytes = 0) => ({ url, trusted: false, excerpt: '', bytes, reason });
  if (!source) return refused('url_not_allowed');
  const site = LOGIN_SITES[source];
  if (site && !configured.has(site)) return refused('credential_missing');
  const path = url.slice(source.length);
  if (path.includes('timeout')) return refused('fetch_timeout');
  if (path.includes('inject')) return refused('injection', 2048);
  if (path.includes('short')) return refused('text_below_threshold', 180);
  const excerpt = `来自 ${source} 的公开页面「${path || '首页'}」摘录：行业同类系统普遍以审批流与报表导出为基础能力。`;
  return { url, trusted: true, excerpt, bytes: 4096 };
}

export function register(router, context) {
  /** Configured platforms per enterprise id. */
  const logins = new Map();
  let fetches = 0;

  const signedIn = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    if (!user) return NOT_SIGNED_IN;
    if (!logins.has(user.enterprise_id)) logins.set(user.enterprise_id, new Set());
    return handler({ ...request, configured: logins.get(user.enterprise_id) });
  };
  const platformOf = (body) => {
    const platform = String(body.platform ?? '');
    return CREDENTIAL_PLATFORMS.includes(platform) ? platform : null;
  };

  router.add(
    'GET',
    '/api/v1/vra/external-intel/policy',
    signedIn(() => [200, POLICY]),
  );

  router.add(
    'POST',
    '/api/v1/vra/external-intel/fetch',
    signedIn(({ body, configured }) => {
      const { urls } = body;
      if (!Array.isArray(urls) || urls.length === 0 || urls.length > MAX_URLS) {
        return refuse(`urls 须为 1 到 ${MAX_URLS} 个网址`);
      }
      if (urls.some((url) => typeof url !== 'string')) return refuse('网址须为文本');
      fetches += 1;
      return [
        200,
        { ok: true, items: urls.map((url) => verdict(url, configured)), audit: { id: `intel-${fetches}` } },
      ];
    }),
  );

  router.add(
    'GET',
    '/api/v1/vra/credentials/supported',
    signedIn(() => [200, { ok: true, platforms: CREDENTIAL_PLATFORMS }]),
  );

  router.add(
    'GET',
    '/api/v1/vra/credentials/status',
    signedIn(({ configured }) => [
      200,
      {
        ok: true,
        items: CREDENTIAL_PLATFORMS.map((platform) => ({ platform, configured: configured.has(platform) })),
      },
    ]),
  );

  router.add(
    'POST',
    '/api/v1/vra/credentials/set',
    signedIn(({ body, configured }) => {
      const platform = platformOf(body);
      if (!platform) return [200, { ok: false, reason: '不支持该平台' }];
      if (String(body.cookie ?? '').trim().length < MIN_COOKIE)
        return [200, { ok: false, reason: 'Cookie 无效' }];
      configured.add(platform);
      return [200, { ok: true }];
    }),
  );

  router.add(
    'POST',
    '/api/v1/vra/credentials/delete',
    signedIn(({ body, configured }) => {
      const platform = platformOf(body);
      if (platform) configured.delete(platform);
      return [200, { ok: Boolean(platform) }];
    }),
  );
}
