import { describe, expect, it } from 'vitest';
import { demandTitleText, formatServerTime, normalizeDemand, normalizeParticipant } from './demandRecords';
import * as demands from './demands';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';
import { ID_LIMIT } from '../lib/platformId';

describe('demand requests', () => {
  it.each([
    [
      'createDemand',
      () => demands.createDemand({ title: '  门户改版 ' }),
      'POST',
      '/api/v1/vra/demands/',
      '{"title":"门户改版","session_id":""}',
    ],
    [
      'createDemand blank',
      () => demands.createDemand({ title: '   ' }),
      'POST',
      '/api/v1/vra/demands/',
      '{"title":"未命名需求","session_id":""}',
    ],
    ['listDemands', () => demands.listDemands(), 'GET', '/api/v1/vra/demands/', undefined],
    ['getDemand', () => demands.getDemand('d/1#x'), 'GET', '/api/v1/vra/demands/d%2F1%23x', undefined],
    [
      'renameDemand',
      () => demands.renameDemand('d 1', ''),
      'PUT',
      '/api/v1/vra/demands/d%201/title',
      '{"title":"未命名需求"}',
    ],
    [
      'addDemandParticipant',
      () => demands.addDemandParticipant('d1', { role: 'viewer', invitee_user_id: 'u?2' } as never),
      'POST',
      '/api/v1/vra/demands/d1/participants',
      '{"invitee_user_id":"u?2","role":"viewer"}',
    ],
    [
      'listDemandParticipants',
      () => demands.listDemandParticipants('d&1'),
      'GET',
      '/api/v1/vra/demands/d%261/participants',
      undefined,
    ],
    [
      'postDemandMessage',
      () => demands.postDemandMessage('d1', ' 你好 '),
      'POST',
      '/api/v1/vra/demands/d1/messages',
      '{"content":" 你好 "}',
    ],
    [
      'listDemandMessages',
      () => demands.listDemandMessages('d/1'),
      'GET',
      '/api/v1/vra/demands/d%2F1/messages?limit=50&offset=0',
      undefined,
    ],
    [
      'linkDemandSession',
      () => demands.linkDemandSession('d1', ' s/1 '),
      'PUT',
      '/api/v1/vra/demands/d1/session',
      '{"session_id":"s/1"}',
    ],
    [
      'listAvailableMembers',
      () => demands.listAvailableMembers(),
      'GET',
      '/api/v1/vra/demands/available-members',
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: {} });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it.each([
    [
      'createDemand',
      () => demands.createDemand({ title: 'x' }),
      { ok: false, unclear: false, demand: { id: '', session_id: '' }, error: '不行' },
      { ok: false, unclear: false, demand: { id: '', session_id: '' }, error: 'Failed to fetch' },
    ],
    ['listDemands', () => demands.listDemands(), { ok: false, items: [] }, { ok: false, items: [] }],
    ['getDemand', () => demands.getDemand('d1'), { ok: false, demand: null }, { ok: false, demand: null }],
    ['renameDemand', () => demands.renameDemand('d1', 't'), { ok: false }, { ok: false }],
    [
      'addDemandParticipant',
      () => demands.addDemandParticipant('d1', { invitee_user_id: 'u', role: 'editor' }),
      { ok: false },
      { ok: false },
    ],
    [
      'listDemandParticipants',
      () => demands.listDemandParticipants('d1'),
      { ok: false, items: [] },
      { ok: false, items: [] },
    ],
    [
      'postDemandMessage',
      () => demands.postDemandMessage('d1', 'hi'),
      { ok: false, message: null },
      { ok: false, message: null },
    ],
    [
      'listDemandMessages',
      () => demands.listDemandMessages('d1'),
      { ok: false, items: [] },
      { ok: false, items: [] },
    ],
    ['linkDemandSession', () => demands.linkDemandSession('d1', 's1'), { ok: false }, { ok: false }],
    [
      'listAvailableMembers',
      () => demands.listAvailableMembers(),
      { ok: false, items: [] },
      { ok: false, items: [] },
    ],
  ])('%s falls back on a refusal and on no answer', async (_name, call, refused, unreachable) => {
    fakePlatform({ status: 403, body: { error: '不行' } });
    await expect(call()).resolves.toEqual(refused);
    fakePlatform('network');
    await expect(call()).resolves.toEqual(unreachable);
  });

  it('answers of the created demand its id and session only, not normalised', async () => {
    fakePlatform({ status: 201, body: { ok: true, demand: { id: 'd9', session_id: null, title: '' } } });
    await expect(demands.createDemand({ title: '' })).resolves.toEqual({
      ok: true,
      unclear: false,
      demand: { id: 'd9', session_id: '' },
      error: '',
    });
  });

  it.each([
    [{ items: [{ id: 'd1' }] }, true, 1],
    [{ ok: false, items: [{ id: 'd1' }] }, false, 0],
    [{ ok: true, items: 'nope' }, false, 0],
  ])('lists with ok unless false and a list of items: %j', async (body, ok, count) => {
    fakePlatform({ status: 200, body });
    const answer = await demands.listDemands();
    expect(answer.ok).toBe(ok);
    expect(answer.items).toHaveLength(count);
  });

  it('normalises single records of detail, message and session link answers', async () => {
    fakePlatform(
      { status: 200, body: { demand: { id: 'd1' } } },
      {
        status: 200,
        body: { ok: true, message: { id: 7, user_id: 'u1', content: 'hi', created_at: 'now' } },
      },
      { status: 200, body: { ok: true } },
    );
    expect(await demands.getDemand('d1')).toMatchObject({ ok: true, demand: { id: 'd1', title: '' } });
    expect(await demands.postDemandMessage('d1', 'hi')).toEqual({
      ok: true,
      message: { id: '7', user_id: 'u1', content: 'hi', created_at: 'now' },
    });
    expect(await demands.linkDemandSession('d1', 's1')).toEqual({ ok: true });
  });

  it.each([
    ['', 's1'],
    ['d1', '   '],
  ])('links nothing without a demand id or session id (%j, %j)', async (demandId, sessionId) => {
    const { fetchMock } = fakePlatform();
    expect(await demands.linkDemandSession(demandId, sessionId)).toEqual({ ok: false });
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('demand records', () => {
  it('fills the defaults of a bare demand and reads the participant count', () => {
    expect(normalizeDemand({ id: 5 })).toEqual({
      id: '5',
      title: '',
      owner_user_id: '',
      session_id: null,
      status: 'active',
      created_at: '',
      updated_at: '',
    });
    expect(normalizeDemand({ participant_count: '3', session_id: 's-1' })).toMatchObject({
      participant_count: 3,
      session_id: 's-1',
    });
    for (const count of [null, 'many', '', ' ', true, [], {}, '1772845260abc'])
      expect(normalizeDemand({ participant_count: count })).not.toHaveProperty('participant_count');
    expect(normalizeDemand({ participant_count: 0, owner_user_id: 0, title: false })).toMatchObject({
      participant_count: 0,
      owner_user_id: '0',
      title: '',
    });
  });

  it.each([
    // field, value, what the demand holds: platform values read by the platform's rules
    ['id', 0, '0'],
    ['id', true, ''],
    ['id', 'd 1', ''],
    ['id', 'x'.repeat(100_000), ''],
    ['owner_user_id', 0, '0'],
    ['status', true, 'active'],
    ['status', 0, '0'],
    ['status', { s: 1 }, 'active'],
    ['title', 0, '0'],
    ['title', true, ''],
    ['session_id', '[object Object]', null],
    ['session_id', 7, '7'],
  ])('reads a demand whose %s is %j as %j', (field, value, expected) => {
    expect(normalizeDemand({ [field]: value })[field as 'id']).toBe(expected);
  });

  it.each([
    [{ title: '' }, '', '未命名需求'],
    [{}, '', '未命名需求'],
    [{ title: '门户' }, '门户', '门户'],
  ])('keeps the title of %j as %j and shows it as %j', (raw, title, shown) => {
    const demand = normalizeDemand(raw);
    expect(demand.title).toBe(title);
    expect(demandTitleText(demand)).toBe(shown);
  });

  it('gives a participant without a role the viewer role', () => {
    expect(normalizeParticipant({ user_id: 'u1', role: '' })).toEqual({
      user_id: 'u1',
      role: 'viewer',
      joined_at: '',
    });
  });

  it('formats seconds and milliseconds alike, passes texts and drops everything else', () => {
    const seconds = 1_772_849_102;
    expect(formatServerTime(seconds)).toBe(formatServerTime(seconds * 1000));
    expect(formatServerTime(seconds)).toMatch(/^\d{4}\/\d{1,2}\/\d{1,2} \d{2}:\d{2}:\d{2}$/);
    expect(formatServerTime('昨天')).toBe('昨天');
    expect(formatServerTime(null)).toBe('');
    expect(formatServerTime({})).toBe('');
    expect(formatServerTime(Number.NaN)).toBe('');
    expect(formatServerTime(1e20)).toBe('');
  });
});

describe('demand endpoints under odd answers', () => {
  it.each([
    ['null items', { items: [null, { id: 'd1', title: '门户' }, null] }, ['d1:门户']],
    ['items that are no records', { items: ['d1', 7, [{ id: 'd2' }]] }, []],
    [
      'fields of other types',
      { items: [{ id: true, title: { text: '对象' }, status: ['active'], owner_user_id: {} }] },
      [':未命名需求'],
    ],
  ])('lists demands from %s', async (_case, body, shown) => {
    fakePlatform({ status: 200, body });
    const answer = await demands.listDemands();
    expect(answer.ok).toBe(true);
    expect(answer.items.map((d) => `${d.id}:${demandTitleText(d)}`)).toEqual(shown);
    expect(JSON.stringify(answer)).not.toContain('[object Object]');
  });

  it.each([
    ['a list', { demand: [{ id: 'd1' }] }],
    ['a text', { demand: 'd1' }],
    ['null', { demand: null }],
    ['a record of none of its fields', { demand: { name: 'd1' } }],
  ])('reads no demand, a failed load, from a detail answer holding %s', async (_case, body) => {
    fakePlatform({ status: 200, body });
    expect(await demands.getDemand('d1')).toEqual({ ok: false, demand: null });
  });

  it.each([
    ['an HTML page', () => fakePlatformText(HTML_ERROR_PAGE)],
    ['a 500', () => fakePlatform({ status: 500, body: { error: 'Internal Server Error' } })],
  ])('counts %s as a failed load, never as an empty list', async (_case, answer) => {
    answer();
    expect(await demands.listDemands()).toEqual({ ok: false, items: [] });
    answer();
    expect(await demands.getDemand('d1')).toEqual({ ok: false, demand: null });
  });

  // Unclear: taken (2xx) without saying created or refused, so the demand may exist.
  it.each([
    [{ ok: 'true', demand: { id: 'd1' } }, false, true, 'd1'],
    [{ ok: 'false', error: { code: 'x' } }, false, true, ''],
    [{}, false, true, ''],
    [{ demand: {} }, false, true, ''],
    [null, false, true, ''],
    [{ error: '标题重复' }, false, false, ''],
    [{ ok: 0 }, false, false, ''],
    [{ ok: false, demand: { id: 'd1' } }, false, false, 'd1'],
    [{ ok: true, demand: { id: { value: 'd1' }, session_id: ['s'] } }, true, false, ''],
    [{ ok: true, demand: 'd1' }, true, false, ''],
    [{ ok: true, demand: { id: 42, session_id: 's1' } }, true, false, '42'],
  ])('reads the creation answer %j', async (body, ok, unclear, id) => {
    fakePlatform({ status: 200, body });
    const answer = await demands.createDemand({ title: '门户' });
    expect(answer).toMatchObject({ ok, unclear, demand: { id } });
    expect(answer.error).not.toContain('[object Object]');
  });

  it.each([
    ['an HTML page', HTML_ERROR_PAGE],
    ['an empty body', ''],
  ])('reads a 2xx answer with %s as unclear, not as a failure', async (_case, text) => {
    fakePlatformText(text, 201);
    expect(await demands.createDemand({ title: '门户' })).toEqual({
      ok: false,
      unclear: true,
      demand: { id: '', session_id: '' },
      error: '',
    });
  });

  it.each([{ ok: 'true' }, { ok: 'false' }, { ok: 0 }, { ok: {} }, {}, []])(
    'counts the action answer %j as no success',
    async (body) => {
      fakePlatform({ status: 200, body }, { status: 200, body });
      expect(await demands.renameDemand('d1', '新')).toEqual({ ok: false });
      expect(await demands.addDemandParticipant('d1', { invitee_user_id: 'u2', role: 'editor' })).toEqual({
        ok: false,
      });
    },
  );

  it('reads no message from a post answer whose message is no record', async () => {
    fakePlatform({ status: 200, body: { message: ['hi'] } });
    expect(await demands.postDemandMessage('d1', 'hi')).toEqual({ ok: true, message: null });
  });

  it('reads colleagues whose fields have other types without garbage', async () => {
    fakePlatform({
      status: 200,
      body: { items: [null, { user_id: 'u2', display_name: {}, department: [], role: 7, active: '3' }] },
    });
    expect((await demands.listAvailableMembers()).items).toEqual([
      { user_id: 'u2', display_name: '', department: '', role: '7', active: 0 },
    ]);
  });

  it('cuts the long texts it only shows, keeps ids and the edited title whole, and refuses a text too long for an id', async () => {
    const long = '长'.repeat(100_000);
    const longestId = 'd'.repeat(ID_LIMIT);
    fakePlatform({
      status: 200,
      body: { items: [{ id: longestId, title: long, created_at: long, owner_user_id: long }] },
    });
    const [demand] = (await demands.listDemands()).items;
    expect(demand.title).toBe(long);
    expect(demand.created_at).toHaveLength(2001);
    expect(demand.id).toBe(longestId);
    expect(demand.owner_user_id).toBe('');
  });

  it('keeps prototype names as the texts they are', async () => {
    fakePlatform({
      status: 200,
      body: JSON.parse('{"items":[{"id":"constructor","status":"__proto__","__proto__":"toString"}]}'),
    });
    const [demand] = (await demands.listDemands()).items;
    expect(demand).toMatchObject({ id: 'constructor', status: '__proto__', title: '' });
  });
});
