// Sign-in by SMS code: the enterprise directory, codes printed to the console (never answered),
// registration with an invite code, sign-in, sign-out and "who am I". Any valid phone number can
// sign in: a number seen for the first time joins the first enterprise as a member, so that a
// newcomer gets in with nothing but the printed code.

export const ENTERPRISES = [
  {
    id: 'ent-chengshu',
    name: '澄枢智能科技有限公司',
    short: '澄枢智能',
    industry: '软件和信息技术服务',
    size: '200-500人',
    invite: 'CS2026',
  },
  {
    id: 'ent-huaxin',
    name: '华信精密制造股份有限公司',
    short: '华信精密',
    industry: '装备制造',
    size: '1000人以上',
    invite: 'HX8888',
  },
  {
    id: 'ent-lanhai',
    name: '蓝海零售连锁集团',
    short: '蓝海零售',
    industry: '零售',
    size: '500-1000人',
    invite: 'LH2026',
  },
];

/** Numbers that sign in as administrators, for trying the administration pages. */
const SEEDED = [
  { phone: '13800000000', display_name: '平台管理员', department: '管理层', role: 'platform_admin' },
  { phone: '13900000000', display_name: '企业管理员', department: '管理层', role: 'tenant_admin' },
];

const PHONE = /^1\d{10}$/;
const CODE_REFUSED = [400, { ok: false, error: '验证码错误或已过期' }];

const publicEnterprise = ({ invite: _invite, ...enterprise }) => enterprise;

export function register(router, context) {
  const accounts = new Map();
  let issued = 0;

  const account = (phone, enterprise, department, display_name, role = 'member') => {
    const created = { user_id: `u-${phone}`, phone, enterprise, department, display_name, role };
    accounts.set(phone, created);
    return created;
  };
  for (const seeded of SEEDED) {
    account(
      seeded.phone,
      publicEnterprise(ENTERPRISES[0]),
      seeded.department,
      seeded.display_name,
      seeded.role,
    );
  }

  const signIn = (user) => {
    issued += 1;
    const token = `stub-token-${issued}-${user.phone}`;
    context.sessions.set(token, user);
    const { phone, enterprise, department, display_name } = user;
    return [200, { ok: true, token, user: { phone, enterprise, department, display_name } }];
  };

  context.print(
    `[stub-platform] sign in with any phone number and the printed SMS code; invite codes: ${ENTERPRISES.map(
      (e) => `${e.short} ${e.invite}`,
    ).join(', ')}`,
  );

  router.add('GET', '/api/v1/vra/enterprises', ({ query }) => {
    const q = (query.get('q') ?? '').trim().toLowerCase();
    const items = ENTERPRISES.filter((e) =>
      [e.name, e.short, e.industry].some((text) => text.toLowerCase().includes(q)),
    ).map(publicEnterprise);
    return [200, { ok: true, items }];
  });

  router.add('POST', '/api/v1/vra/sms/send-code', ({ body }) => {
    const phone = String(body.phone ?? '');
    if (!PHONE.test(phone)) return [400, { ok: false, error: '手机号格式不正确' }];
    context.sms.send(phone);
    return [200, { ok: true, resendAfter: 60, channel: 'console' }];
  });

  router.add('POST', '/api/v1/vra/login', ({ body }) => {
    const phone = String(body.phone ?? '');
    if (!context.sms.verify(phone, String(body.code ?? ''))) return CODE_REFUSED;
    return signIn(accounts.get(phone) ?? account(phone, publicEnterprise(ENTERPRISES[0]), '', ''));
  });

  router.add('POST', '/api/v1/vra/register', ({ body }) => {
    const phone = String(body.phone ?? '');
    const enterprise = ENTERPRISES.find((e) => e.id === body.enterprise_id);
    if (!enterprise) return [400, { ok: false, error: '请选择已入驻的企业' }];
    if (String(body.invite_code ?? '').trim() !== enterprise.invite) {
      return [403, { ok: false, error: '企业邀请码不正确，请向本企业管理员确认' }];
    }
    if (accounts.has(phone)) return [409, { ok: false, error: '该手机号已注册，请直接登录' }];
    if (!context.sms.verify(phone, String(body.code ?? ''))) return CODE_REFUSED;
    const department = String(body.department ?? '');
    return signIn(account(phone, publicEnterprise(enterprise), department, String(body.display_name ?? '')));
  });

  router.add('POST', '/api/v1/vra/logout', ({ token }) => {
    context.sessions.delete(token);
    return [200, { ok: true }];
  });

  router.add('GET', '/api/v1/vra/me', ({ token }) => {
    const user = token ? context.sessions.get(token) : undefined;
    if (!user) return [401, { ok: false, error: '请先登录' }];
    return [200, { ok: true, user }];
  });
}
