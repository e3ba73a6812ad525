// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createRouter } from '../router.mjs';
import { register as registerDemands } from './demands.mjs';
import { OPENING, register as registerInterview } from './interview.mjs';

type Answer = [number, Record<string, unknown>];

function stubWith(users: Record<string, { user_id: string; enterprise: { id: string } }>) {
  const router = createRouter();
  const context = { sessions: new Map(Object.entries(users)), print: () => {} };
  registerDemands(router, context);
  registerInterview(router, context);
  const call = async (token: string, method: string, url: string, body: unknown = {}): Promise<Answer> => {
    const { pathname, searchParams } = new URL(url, 'http://stub');
    const route = router.match(method, pathname);
    if (!route) throw new Error(`no route ${method} ${pathname}`);
    return route.handler({ body, params: route.params, query: searchParams, token });
  };
  return { call };
}

const D = '/api/v1/vra/demands/';

async function demandOfOwner() {
  const stub = stubWith({
    owner: { user_id: 'u1', enterprise: { id: 'e1' } },
    editor: { user_id: 'u2', enterprise: { id: 'e1' } },
    viewer: { user_id: 'u3', enterprise: { id: 'e1' } },
    outsider: { user_id: 'u4', enterprise: { id: 'e1' } },
    foreign: { user_id: 'u9', enterprise: { id: 'e2' } },
  });
  const [, created] = await stub.call('owner', 'POST', D, { title: '  ', session_id: '' });
  const id = (created.demand as { id: string }).id;
  await stub.call('owner', 'POST', `${D}${id}/participants`, { invitee_user_id: 'u2', role: 'editor' });
  await stub.call('owner', 'POST', `${D}${id}/participants`, { invitee_user_id: 'u3', role: 'viewer' });
  return { ...stub, id, created };
}

describe('stub demands', () => {
  it('creates an untitled demand without a session, owned by its creator', async () => {
    const { created, call, id } = await demandOfOwner();
    expect(created.demand).toMatchObject({ title: '未命名需求', session_id: null, owner_user_id: 'u1' });
    const [, list] = await call('editor', 'GET', D);
    expect(list.items).toEqual([expect.objectContaining({ id, participant_count: 3 })]);
    expect((await call('outsider', 'GET', D))[1].items).toEqual([]);
    expect((await call('foreign', 'GET', `${D}${id}`))[0]).toBe(404);
  });

  it.each([
    ['editor renames', 'editor', 'PUT', 'title', { title: '新名' }, 200],
    ['viewer renames', 'viewer', 'PUT', 'title', { title: '新名' }, 403],
    [
      'editor invites an owner',
      'editor',
      'POST',
      'participants',
      { invitee_user_id: 'u4', role: 'owner' },
      403,
    ],
    [
      'owner invites an owner',
      'owner',
      'POST',
      'participants',
      { invitee_user_id: 'u4', role: 'owner' },
      200,
    ],
    [
      'editor invites a foreign user',
      'editor',
      'POST',
      'participants',
      { invitee_user_id: 'u9', role: 'viewer' },
      400,
    ],
    [
      'editor invites a participant again',
      'editor',
      'POST',
      'participants',
      { invitee_user_id: 'u3', role: 'viewer' },
      409,
    ],
    ['viewer speaks', 'viewer', 'POST', 'messages', { content: '我看看' }, 200],
    ['non-participant speaks', 'outsider', 'POST', 'messages', { content: '路过' }, 403],
    ['viewer links a session', 'viewer', 'PUT', 'session', { session_id: 'iv-1' }, 403],
    ['nobody signed in', '', 'GET', 'participants', {}, 401],
  ])('%s', async (_case, who, method, tail, body, status) => {
    const { call, id } = await demandOfOwner();
    expect((await call(who, method, `${D}${id}/${tail}`, body))[0]).toBe(status);
  });

  it('offers the staff of the own enterprise by department and the signed-in colleagues', async () => {
    const { call } = await demandOfOwner();
    const [, members] = await call('owner', 'GET', `${D}available-members`);
    const ids = (members.items as { user_id: string }[]).map((m) => m.user_id);
    expect(ids).toEqual(expect.arrayContaining(['e1-zhangwei', 'e1-wangqiang', 'u2', 'u4']));
    expect(ids).not.toContain('u9');
  });
});

describe('stub interview', () => {
  it('opens a session, answers each turn in order and keeps the history', async () => {
    const { call } = await demandOfOwner();
    const [, session] = await call('owner', 'POST', '/api/v1/vra/interview/session');
    expect(session).toEqual({ ok: true, session_id: 'iv-1', reply: OPENING });
    const [, first] = await call('owner', 'POST', '/api/v1/vra/interview/turn', {
      session_id: 'iv-1',
      text: '客户门户',
    });
    expect(first.reply).toBe('收到：「客户门户」。这件事要解决的核心问题是什么？主要给谁用？');
    await call('owner', 'POST', '/api/v1/vra/interview/turn', { session_id: 'iv-1', text: '给客户' });
    const [, history] = await call('owner', 'GET', '/api/v1/vra/interview/iv-1/turns');
    expect((history.turns as { seq: number; role: string }[]).map((t) => `${t.seq}${t.role[0]}`)).toEqual([
      '1a',
      '2u',
      '3a',
      '4u',
      '5a',
    ]);
  });
});
