// The two administration consoles in memory. A platform administrator manages every enterprise and
// user; an enterprise administrator manages the invite code, departments and employees of the own
// enterprise only (a platform administrator may do that anywhere). Employees are the enterprise's
// fixed staff, everyone of it who has signed in, and those invited here. Disabling or removing a
// user ends that user's sessions at once.
import { ENTERPRISES } from './auth.mjs';
import { colleaguesOf } from './colleagues.mjs';
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const ADMIN = '/api/v1/vra/admin';
const ME = `${ADMIN}/me`;
const SEED_DEPARTMENTS = ['管理层', '产品部', '研发部'];
/** Measured tokens per seeded enterprise, in directory order. */
const SEED_TOKENS = [182400, 96500, 41200];
const PHONE = /^1\d{10}$/;
const ENTERPRISE_ID = /^ent_[A-Za-z0-9_-]+$/;
const ADMIN_ROLES = ['tenant_admin', 'platform_admin'];

const refuse = (status, error, code) => [status, code ? { ok: false, error, code } : { ok: false, error }];
const OK = [200, { ok: true }];

export function register(router, context) {
  const enterprises = ENTERPRISES.map(({ id, name, short, industry, size, invite }, i) => ({
    id,
    name,
    short,
    industry,
    size,
    invite_code: invite,
    active: true,
    departments: [...SEED_DEPARTMENTS],
    tokens: SEED_TOKENS[i] ?? 0,
  }));
  /** Users invited here or seen signed in, by user id: they stay listed after their sessions end. */
  const known = new Map();
  /** What the consoles changed about a user, by user id: role, department, active, deleted. */
  const changes = new Map();
  let rotations = 0;

  const newInviteCode = () => `INV${String(++rotations).padStart(4, '0')}`;
  const rotateInvite = ({ enterprise }) => {
    enterprise.invite_code = newInviteCode();
    return [200, { ok: true, invite_code: enterprise.invite_code }];
  };
  const sessionsOf = (userId) =>
    [...context.sessions.keys()].filter((token) => signedInUser(context, token)?.user_id === userId);
  /** Records a change; a new role or department also reaches the user's live sessions. */
  const change = (userId, fields) => {
    changes.set(userId, { ...changes.get(userId), ...fields });
    for (const token of sessionsOf(userId)) {
      const user = context.sessions.get(token);
      for (const field of ['role', 'department']) if (field in fields) user[field] = fields[field];
    }
  };

  function membersOf(enterpriseId) {
    const phones = new Map(
      [...context.sessions].map(([token, user]) => [
        signedInUser(context, token)?.user_id,
        String(user.phone ?? ''),
      ]),
    );
    const people = colleaguesOf(context, enterpriseId, signedInUser).map((member) => ({
      user_id: member.user_id,
      display_name: member.display_name,
      phone: phones.get(member.user_id) ?? '',
      tenant_id: enterpriseId,
      department: member.department,
      role: member.role,
      active: 1,
    }));
    for (const person of people) if (person.phone) known.set(person.user_id, person);
    for (const user of known.values()) {
      if (user.tenant_id === enterpriseId && !people.some((p) => p.user_id === user.user_id))
        people.push(user);
    }
    return people
      .map((person) => ({ ...person, ...changes.get(person.user_id) }))
      .filter((person) => !person.deleted)
      .map(({ deleted: _deleted, ...person }) => person);
  }

  const allMembers = () => enterprises.flatMap((e) => membersOf(e.id));

  /** The signed-in user as the consoles changed it; null when signed out, removed or disabled. */
  function caller(token) {
    const user = signedInUser(context, token);
    if (!user) return null;
    const changed = { ...user, ...changes.get(user.user_id) };
    return changed.deleted || changed.active === false ? null : changed;
  }

  const asPlatformAdmin = (handler) => (request) => {
    const user = caller(request.token);
    if (!user) return NOT_SIGNED_IN;
    if (user.role !== 'platform_admin') return refuse(403, '需要平台管理员权限');
    return handler({ ...request, user });
  };

  const asTenantAdmin = (handler) => (request) => {
    const user = caller(request.token);
    if (!user) return NOT_SIGNED_IN;
    if (!ADMIN_ROLES.includes(user.role)) return refuse(403, '需要企业管理员权限');
    const enterprise = enterprises.find((e) => e.id === user.enterprise_id);
    if (!enterprise) return refuse(404, '企业不存在');
    if (!enterprise.active && user.role !== 'platform_admin') return refuse(403, '企业已停用');
    return handler({ ...request, user, enterprise });
  };

  /** Runs a user action on a user the caller may manage: the own enterprise's, or anyone's for a
   * platform administrator. Only the department of a platform administrator may be changed. */
  const onManagedUser =
    (handler, { platformAdminToo = false } = {}) =>
    (request) => {
      const { user, params } = request;
      const scope = user.role === 'platform_admin' ? allMembers() : membersOf(user.enterprise_id);
      const target = scope.find((member) => member.user_id === params.id);
      if (!target) return refuse(404, '员工不存在');
      if (target.role === 'platform_admin' && !platformAdminToo) return refuse(403, '不能操作平台管理员');
      return handler({ ...request, target });
    };

  const setActive = (target, active) => {
    if (typeof active !== 'boolean') return refuse(400, 'active 须为 true 或 false');
    change(target.user_id, { active: active ? 1 : 0 });
    if (!active) for (const token of sessionsOf(target.user_id)) context.sessions.delete(token);
    return OK;
  };
  const remove = (target) => {
    change(target.user_id, { deleted: true });
    for (const token of sessionsOf(target.user_id)) context.sessions.delete(token);
    return OK;
  };
  const managedEnterprise = ({ departments: _d, tokens: _t, short: _s, ...enterprise }) => ({
    ...enterprise,
    employee_count: membersOf(enterprise.id).length,
  });

  // Platform administrator.
  router.add(
    'GET',
    `${ADMIN}/overview`,
    asPlatformAdmin(() => {
      const members = allMembers();
      const total = enterprises.reduce((sum, e) => sum + e.tokens, 0);
      return [
        200,
        {
          ok: true,
          enterprises: enterprises.length,
          employees: members.length,
          tenant_admin_count: members.filter((m) => m.role === 'tenant_admin').length,
          usage: {
            total_llm_calls: Math.round(total / 800),
            total_tokens: total,
            est_cost_cny: total * 0.000004,
            by_tenant: enterprises.map((e) => ({ tenant_id: e.id, tokens: e.tokens })),
          },
        },
      ];
    }),
  );

  router.add(
    'GET',
    `${ADMIN}/enterprises`,
    asPlatformAdmin(() => [200, { ok: true, items: enterprises.map(managedEnterprise) }]),
  );

  router.add(
    'POST',
    `${ADMIN}/enterprises`,
    asPlatformAdmin(({ body }) => {
      const id = String(body.id ?? '').trim();
      const name = String(body.name ?? '').trim();
      if (!ENTERPRISE_ID.test(id)) return refuse(400, '企业 ID 须以 ent_ 开头，只含字母、数字、- 与 _');
      if (!name) return refuse(400, '企业名称必填');
      if (enterprises.some((e) => e.id === id)) return refuse(409, '企业 ID 已存在');
      const text = (field) => String(body[field] ?? '');
      const enterprise = {
        id,
        name,
        short: text('short'),
        industry: text('industry'),
        size: text('size'),
        invite_code: newInviteCode(),
        active: true,
        departments: [...SEED_DEPARTMENTS],
        tokens: 0,
      };
      enterprises.push(enterprise);
      return [
        200,
        { ok: true, invite_code: enterprise.invite_code, enterprise: managedEnterprise(enterprise) },
      ];
    }),
  );

  const withEnterprise = (handler) =>
    asPlatformAdmin((request) => {
      const enterprise = enterprises.find((e) => e.id === request.params.id);
      return enterprise ? handler({ ...request, enterprise }) : refuse(404, '企业不存在');
    });

  router.add(
    'PATCH',
    `${ADMIN}/enterprises/:id`,
    withEnterprise(({ enterprise, body }) => {
      if (typeof body.active !== 'boolean') return refuse(400, 'active 须为 true 或 false');
      enterprise.active = body.active;
      return OK;
    }),
  );

  router.add('POST', `${ADMIN}/enterprises/:id/rotate-invite`, withEnterprise(rotateInvite));

  router.add(
    'GET',
    `${ADMIN}/users`,
    asPlatformAdmin(() => [200, { ok: true, items: allMembers() }]),
  );

  router.add(
    'POST',
    `${ADMIN}/users/:id/role`,
    asPlatformAdmin(
      onManagedUser(({ target, body }) => {
        if (!['member', 'tenant_admin'].includes(body.role))
          return refuse(400, '角色只能是 member 或 tenant_admin');
        change(target.user_id, { role: body.role });
        return OK;
      }),
    ),
  );

  router.add(
    'POST',
    `${ADMIN}/users/:id/active`,
    asPlatformAdmin(onManagedUser(({ target, body }) => setActive(target, body.active))),
  );

  router.add('DELETE', `${ADMIN}/users/:id`, asPlatformAdmin(onManagedUser(({ target }) => remove(target))));

  // Enterprise administrator.
  router.add(
    'GET',
    `${ME}/enterprise`,
    asTenantAdmin(({ enterprise }) => {
      const { id, name, invite_code } = enterprise;
      return [200, { ok: true, enterprise: { id, name, invite_code, employee_count: membersOf(id).length } }];
    }),
  );

  router.add('POST', `${ME}/rotate-invite`, asTenantAdmin(rotateInvite));

  router.add(
    'GET',
    `${ME}/departments`,
    asTenantAdmin(({ enterprise }) => [200, { ok: true, items: [...enterprise.departments] }]),
  );

  router.add(
    'POST',
    `${ME}/departments`,
    asTenantAdmin(({ enterprise, body }) => {
      const name = String(body.name ?? '').trim();
      if (!name) return refuse(400, '部门名称不能为空');
      if (enterprise.departments.includes(name)) return refuse(409, '部门已存在', 'department_exists');
      enterprise.departments.push(name);
      return OK;
    }),
  );

  router.add(
    'PUT',
    `${ME}/departments/:name`,
    asTenantAdmin(({ enterprise, params, body }) => {
      const to = String(body.name ?? '').trim();
      const index = enterprise.departments.indexOf(params.name);
      if (index < 0) return refuse(404, '部门不存在', 'department_not_found');
      if (!to) return refuse(400, '部门名称不能为空');
      if (to !== params.name && enterprise.departments.includes(to)) {
        return refuse(409, '部门已存在', 'department_exists');
      }
      enterprise.departments[index] = to;
      for (const member of membersOf(enterprise.id)) {
        if (member.department === params.name) change(member.user_id, { department: to });
      }
      return OK;
    }),
  );

  router.add(
    'DELETE',
    `${ME}/departments/:name`,
    asTenantAdmin(({ enterprise, params }) => {
      if (!enterprise.departments.includes(params.name))
        return refuse(404, '部门不存在', 'department_not_found');
      if (membersOf(enterprise.id).some((m) => m.department === params.name)) {
        return refuse(409, '部门仍有员工', 'department_in_use');
      }
      enterprise.departments = enterprise.departments.filter((d) => d !== params.name);
      return OK;
    }),
  );

  router.add(
    'GET',
    `${ME}/users`,
    asTenantAdmin(({ enterprise }) => [
      200,
      { ok: true, items: membersOf(enterprise.id).map(({ tenant_id: _t, ...user }) => user) },
    ]),
  );

  router.add(
    'POST',
    `${ME}/users/invite`,
    asTenantAdmin(({ enterprise, body }) => {
      const phone = String(body.phone ?? '').trim();
      if (!PHONE.test(phone)) return refuse(400, '手机号格式不正确');
      const user_id = `u-${phone}`;
      if (allMembers().some((m) => m.user_id === user_id || m.phone === phone)) {
        return refuse(409, '该手机号已是平台用户');
      }
      const department = String(body.department ?? '').trim();
      if (department && !enterprise.departments.includes(department)) enterprise.departments.push(department);
      changes.delete(user_id);
      known.set(user_id, {
        user_id,
        display_name: String(body.display_name ?? '').trim() || `用户${phone.slice(-4)}`,
        phone,
        tenant_id: enterprise.id,
        department,
        role: 'member',
        active: 1,
      });
      return OK;
    }),
  );

  const asTenantAdminOnUser = (handler, options) => asTenantAdmin(onManagedUser(handler, options));

  router.add(
    'POST',
    `${ME}/users/:id/department`,
    asTenantAdminOnUser(
      ({ target, body }) => {
        const department = String(body.department ?? '').trim();
        const { departments } = enterprises.find((e) => e.id === target.tenant_id);
        if (department && !departments.includes(department)) return refuse(400, '部门不存在');
        change(target.user_id, { department });
        return OK;
      },
      { platformAdminToo: true },
    ),
  );

  router.add(
    'POST',
    `${ME}/users/:id/active`,
    asTenantAdminOnUser(({ target, body }) => setActive(target, body.active)),
  );

  router.add(
    'DELETE',
    `${ME}/users/:id`,
    asTenantAdminOnUser(({ target }) => remove(target)),
  );
}
