import { describe, expect, it, vi } from 'vitest';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';
import {
  describeMembersError,
  formatUtcTime,
  getProjectMembers,
  normalizeProjectMember,
} from './projectMembers';
import { setToken } from './tokenStore';

describe('project members request', () => {
  it('asks with the pid trimmed and encoded, with the two platform headers only', async () => {
    setToken('t-1');
    const { fetchMock, sent } = fakePlatform({ status: 200, body: { members: [] } });
    await getProjectMembers('  p/1 ');
    setToken('');
    expect(sent()).toMatchObject({
      method: 'GET',
      url: '/api/v1/vra/brain/zaq/projects/p%2F1/members',
      body: undefined,
      authorization: 'Bearer t-1',
    });
    const headers = new Headers(fetchMock.mock.calls[0][1]?.headers);
    expect([...headers.keys()].sort()).toEqual(['authorization', 'content-type']);
    expect(headers.get('content-type')).toBe('application/json');
  });

  it.each([[''], ['   '], [null], [undefined]])('answers without a request for the pid %j', async (pid) => {
    const { fetchMock } = fakePlatform();
    await expect(getProjectMembers(pid)).resolves.toEqual({ ok: false, error: '缺少 pid' });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    ['message first', { status: 403, body: { message: '无权查看', error: 'forbidden' } }, '无权查看'],
    ['error when message is empty', { status: 403, body: { message: '', error: 'forbidden' } }, 'forbidden'],
    ['detail last', { status: 404, body: { detail: '项目不存在' } }, '项目不存在'],
    ['the status for an HTML page', { status: 403, body: undefined }, 'HTTP 403'],
    ['the network failure', 'network' as const, 'Failed to fetch'],
  ])('refusal text: %s', async (_name, answer, error) => {
    fakePlatform(answer);
    await expect(getProjectMembers('p1')).resolves.toEqual({ ok: false, error });
  });

  it('answers the empty-message network failure as 网络错误', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('')));
    await expect(getProjectMembers('p1')).resolves.toEqual({ ok: false, error: '网络错误' });
  });

  it.each([
    [
      'a full answer',
      { project_id: 'proj-9', count: 7, members: [{ id: 'a1', state: 'working' }] },
      { project_id: 'proj-9', count: 7, size: 1 },
    ],
    ['defaults', { project_id: '', count: null, members: [{}, {}] }, { project_id: 'p1', count: 2, size: 2 }],
    ['no list', { members: 'x' }, { project_id: 'p1', count: 0, size: 0 }],
    ['a count of 0', { count: 0, members: [{}] }, { project_id: 'p1', count: 0, size: 1 }],
  ])('reads %s', async (_name, body, { project_id, count, size }) => {
    fakePlatform({ status: 200, body });
    const answer = await getProjectMembers(' p1 ');
    expect(answer).toMatchObject({ ok: true, project_id, count });
    expect(answer.ok && answer.members).toHaveLength(size);
  });
});

describe('project member records', () => {
  it('normalises a member and its career, leaving out entries that are no records', () => {
    expect(
      normalizeProjectMember({
        id: 7,
        role: 'coder',
        state: 'blocked',
        persona: null,
        tasks_done: '3',
        career: [
          { seq: '2', task_id: 't1', status: 'done', at: '2026-03-07T09:05:00Z', files_count: 4 },
          null,
        ],
      }),
    ).toEqual({
      id: '7',
      role: 'coder',
      state: 'blocked',
      persona: '',
      tasks_done: 3,
      career: [{ seq: 2, task_id: 't1', status: 'done', at: '2026-03-07T09:05:00Z', files_count: 4 }],
    });
  });

  it.each([[undefined], [''], ['sleeping'], ['IDLE']])('turns the state %j into idle', (state) => {
    expect(normalizeProjectMember({ state }).state).toBe('idle');
  });

  it('leaves out an empty career time and counts a non-number as 0', () => {
    const [entry] = normalizeProjectMember({ career: [{ seq: 'x', at: '', files_count: {} }] }).career;
    expect(entry).not.toHaveProperty('at');
    expect(entry).toMatchObject({ seq: 0, files_count: 0 });
    expect(normalizeProjectMember(null)).toMatchObject({ id: '', career: [], tasks_done: 0 });
  });

  it('keeps a career time sent as epoch milliseconds a time, shown as one', () => {
    const [entry] = normalizeProjectMember({ career: [{ seq: 1, at: 1772845260000 }] }).career;
    expect(formatUtcTime(entry.at)).toBe('2026-03-07 01:01 UTC');
  });

  it.each([
    [undefined, ''],
    [null, ''],
    [{ ok: true, project_id: 'p', count: 0, members: [] }, ''],
    [{ ok: false }, '员工列表加载失败：原因未知'],
    [{ ok: false, error: 'HTTP 403' }, '员工列表加载失败：HTTP 403'],
  ])('describes the members error of %j', (result, expected) => {
    expect(describeMembersError(result)).toBe(expected);
  });

  it.each([
    [undefined, '时间未知'],
    ['', '时间未知'],
    ['昨天下午', '昨天下午'],
    ['2026-03-07T09:05:00Z', '2026-03-07 09:05 UTC'],
    ['2026-12-31T23:59:00-02:00', '2027-01-01 01:59 UTC'],
    [Date.UTC(2026, 0, 2, 3, 4), '2026-01-02 03:04 UTC'],
    ['2026-03-07 09:05:00Z', '2026-03-07 09:05 UTC'],
    ['42', '42'],
    ['1772845260abc', '1772845260abc'],
    [{ at: 1 }, '时间未知'],
    // epoch numbers are times, in seconds or milliseconds; 0 is none
    [1772845260000, '2026-03-07 01:01 UTC'],
    [1772845260, '2026-03-07 01:01 UTC'],
    [0, '时间未知'],
    [Number.NaN, '时间未知'],
  ])('formats %j in UTC', (value, expected) => {
    expect(formatUtcTime(value)).toBe(expected);
  });
});

describe('project members from odd answers', () => {
  it.each([
    ['null members', { members: [null, { id: 'a1' }, null] }, ['a1']],
    ['members as an object', { members: { 0: { id: 'a1' } } }, []],
    ['members that are texts', { members: ['a1', 7] }, []],
  ])('reads only the member records of %s', async (_case, body, ids) => {
    fakePlatform({ status: 200, body });
    const answer = await getProjectMembers('p1');
    expect(answer.ok && answer.members.map((m) => m.id)).toEqual(ids);
  });

  it('reads fields of other types without garbage', () => {
    const member = normalizeProjectMember({
      id: { value: 1 },
      role: ['执行'],
      state: {},
      persona: true,
      tasks_done: true,
      career: [{ seq: [3], status: { text: '对象' }, at: {}, files_count: '2' }],
    });
    expect(member).toEqual({
      id: '',
      role: '',
      state: 'idle',
      persona: '',
      tasks_done: 0,
      career: [{ seq: 0, task_id: '', status: '', files_count: 2 }],
    });
  });

  it('counts a 200 answer that is not JSON as a failure, not an empty team', async () => {
    fakePlatformText(HTML_ERROR_PAGE);
    await expect(getProjectMembers('p1')).resolves.toEqual({
      ok: false,
      error: '平台应答无法读取（HTTP 200）',
    });
  });

  it('cuts a persona too long to show', () => {
    expect(normalizeProjectMember({ persona: '长'.repeat(100_000) }).persona).toHaveLength(2001);
  });
});
