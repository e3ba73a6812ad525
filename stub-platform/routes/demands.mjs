// Demands in memory: creation, listing, retitling, participants with roles, the discussion and the
// link to an interview session. The stub enforces the rights the platform enforces: writing needs
// the owner or an editor, speaking needs a participant, inviting an owner needs the owner.
import { colleaguesOf } from './colleagues.mjs';
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/demands';
// A fixed clock (seconds), one minute per change, so that answers are the same on every run.
const START = Date.UTC(2026, 2, 7, 1, 0, 0) / 1000;

export function register(router, context) {
  const demands = [];
  let ticks = 0;
  const now = () => START + 60 * ticks++;

  const roleOf = (demand, userId) => demand.participants.find((p) => p.user_id === userId)?.role ?? '';
  const canEdit = (demand, userId) =>
    demand.owner_user_id === userId || ['owner', 'editor'].includes(roleOf(demand, userId));
  const publicDemand = ({ enterprise_id: _e, participants, messages: _m, ...demand }) => ({
    ...demand,
    participant_count: participants.length,
  });

  /** Runs the handler with the signed-in user and the demand of the path, or refuses. */
  const withDemand = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    if (!user) return NOT_SIGNED_IN;
    const demand = demands.find((d) => d.id === request.params.id && d.enterprise_id === user.enterprise_id);
    if (!demand) return [404, { ok: false, error: '需求不存在' }];
    return handler({ ...request, user, demand });
  };
  const refuse = (error) => [403, { ok: false, error }];

  router.add('GET', `${BASE}/available-members`, ({ token }) => {
    const user = signedInUser(context, token);
    if (!user) return NOT_SIGNED_IN;
    return [200, { ok: true, items: colleaguesOf(context, user.enterprise_id, signedInUser) }];
  });

  router.add('POST', `${BASE}/`, ({ token, body }) => {
    const user = signedInUser(context, token);
    if (!user) return NOT_SIGNED_IN;
    const at = now();
    const demand = {
      id: `dm-${demands.length + 1}`,
      title: String(body.title ?? '').trim() || '未命名需求',
      owner_user_id: user.user_id,
      session_id: String(body.session_id ?? '').trim() || null,
      status: 'draft',
      created_at: at,
      updated_at: at,
      enterprise_id: user.enterprise_id,
      participants: [{ user_id: user.user_id, role: 'owner', joined_at: at }],
      messages: [],
    };
    demands.push(demand);
    return [200, { ok: true, demand: publicDemand(demand) }];
  });

  router.add('GET', `${BASE}/`, ({ token }) => {
    const user = signedInUser(context, token);
    if (!user) return NOT_SIGNED_IN;
    const mine = demands.filter(
      (d) =>
        d.enterprise_id === user.enterprise_id &&
        (d.owner_user_id === user.user_id || roleOf(d, user.user_id)),
    );
    return [200, { ok: true, items: mine.toReversed().map(publicDemand) }];
  });

  router.add(
    'GET',
    `${BASE}/:id`,
    withDemand(({ demand }) => [200, { ok: true, demand: publicDemand(demand) }]),
  );

  router.add(
    'PUT',
    `${BASE}/:id/title`,
    withDemand(({ demand, user, body }) => {
      if (!canEdit(demand, user.user_id)) return refuse('只有负责人或可编辑成员可以改名');
      demand.title = String(body.title ?? '').trim() || '未命名需求';
      demand.updated_at = now();
      return [200, { ok: true, demand: publicDemand(demand) }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:id/participants`,
    withDemand(({ demand }) => [200, { ok: true, items: demand.participants }]),
  );

  router.add(
    'POST',
    `${BASE}/:id/participants`,
    withDemand(({ demand, user, body }) => {
      const role = String(body.role ?? '');
      if (!canEdit(demand, user.user_id)) return refuse('只有负责人或可编辑成员可以邀请');
      if (!['owner', 'editor', 'viewer'].includes(role)) return [400, { ok: false, error: '未知角色' }];
      if (role === 'owner' && demand.owner_user_id !== user.user_id)
        return refuse('只有负责人可以指定负责人');
      const invitee = colleaguesOf(context, user.enterprise_id, signedInUser).find(
        (m) => m.user_id === String(body.invitee_user_id ?? ''),
      );
      if (!invitee) return [400, { ok: false, error: '只能邀请同公司用户' }];
      if (roleOf(demand, invitee.user_id)) return [409, { ok: false, error: '已是参与人' }];
      demand.participants.push({ user_id: invitee.user_id, role, joined_at: now() });
      return [200, { ok: true }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:id/messages`,
    withDemand(({ demand, query }) => {
      const limit = Number(query.get('limit') ?? 50);
      const offset = Number(query.get('offset') ?? 0);
      return [200, { ok: true, items: demand.messages.slice(offset, offset + limit) }];
    }),
  );

  router.add(
    'POST',
    `${BASE}/:id/messages`,
    withDemand(({ demand, user, body }) => {
      if (!roleOf(demand, user.user_id)) return refuse('只有参与人可以发言');
      const content = String(body.content ?? '').trim();
      if (!content) return [400, { ok: false, error: '内容不能为空' }];
      const message = {
        id: `msg-${demand.messages.length + 1}`,
        user_id: user.user_id,
        content,
        created_at: now(),
      };
      demand.messages.push(message);
      return [200, { ok: true, message }];
    }),
  );

  router.add(
    'PUT',
    `${BASE}/:id/session`,
    withDemand(({ demand, user, body }) => {
      if (!canEdit(demand, user.user_id)) return refuse('只有负责人或可编辑成员可以关联访谈');
      const sessionId = String(body.session_id ?? '').trim();
      if (!sessionId) return [400, { ok: false, error: '缺少会话' }];
      demand.session_id = sessionId;
      demand.status = 'discussing';
      demand.updated_at = now();
      return [200, { ok: true, demand: publicDemand(demand) }];
    }),
  );
}
