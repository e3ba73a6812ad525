import { describe, expect, it } from 'vitest';
import { describeRecovery, getExecutionRecovery, type ExecutionRecovery } from './executionRecovery';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';

describe('getExecutionRecovery', () => {
  it('asks for the trimmed, encoded project and answers the body read, with ok true', async () => {
    const { sent } = fakePlatform({
      status: 200,
      body: {
        ok: false,
        note: 'n',
        snapshot: { task_count: 1, tasks: { t1: { status: 'done' }, t2: null } },
      },
    });
    await expect(getExecutionRecovery(' p/1 ')).resolves.toEqual({
      ok: true,
      note: 'n',
      snapshot: { project_status: '', task_count: 1, tasks: ['done', null] },
    });
    expect(sent()).toMatchObject({ method: 'GET', url: '/api/v1/vra/execution/p%2F1/recovery' });
  });

  it.each([
    ['a refusal with an error', { status: 404, body: { error: '项目不存在', detail: 'x' } }, '项目不存在'],
    ['a refusal without one', { status: 502, body: { detail: 'x' } }, 'HTTP 502'],
    ['no answer', 'network' as const, 'Failed to fetch'],
    ['a refusal whose error is no text', { status: 500, body: { error: { code: 1 } } }, 'HTTP 500'],
  ])('answers %s as a failure', async (_case, answer, error) => {
    fakePlatform(answer);
    await expect(getExecutionRecovery('p1')).resolves.toEqual({ ok: false, error });
  });

  it('asks nothing without a project', async () => {
    const { fetchMock } = fakePlatform();
    await expect(getExecutionRecovery('  ')).resolves.toEqual({ ok: false, error: '缺少 pid' });
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('describeRecovery', () => {
  const tasks = ['done', 'FAILED', 'running', '', null];
  it.each<[string, ExecutionRecovery | null, string]>([
    ['nothing', null, ''],
    ['a failure without a reason', { ok: false, error: '' }, '断线补拉失败：原因未知（仍按真实产物轮询）'],
    ['a failure', { ok: false, error: 'HTTP 500' }, '断线补拉失败：HTTP 500（仍按真实产物轮询）'],
    ['no snapshot, a note', { ok: true, note: '排队中', snapshot: null }, '排队中'],
    ['no snapshot, no note', { ok: true, note: '', snapshot: null }, '已接单，尚无权威执行快照'],
    [
      'a snapshot',
      { ok: true, note: '', snapshot: { project_status: 'running', task_count: 5, tasks } },
      '已按权威快照对齐：项目态 running · 任务 5 个（未完成 2）',
    ],
    [
      'a bare snapshot',
      { ok: true, note: '', snapshot: { project_status: '', tasks: [] } },
      '已按权威快照对齐：项目态 未知 · 任务 0 个（未完成 0）',
    ],
  ])('words %s', (_case, recovery, text) => {
    expect(describeRecovery(recovery)).toBe(text);
  });
});

describe('recovery answers that are odd', () => {
  it.each([
    [
      'an HTML page',
      () => fakePlatformText(HTML_ERROR_PAGE),
      '断线补拉失败：平台应答无法读取（HTTP 200）（仍按真实产物轮询）',
    ],
    [
      'tasks as a list, a count as text and texts as tasks',
      () =>
        fakePlatform({
          status: 200,
          body: { snapshot: { task_count: '3', tasks: [{ status: 'running' }, 'running', null] } },
        }),
      '已按权威快照对齐：项目态 未知 · 任务 3 个（未完成 1）',
    ],
    [
      'a snapshot that is a list',
      () => fakePlatform({ status: 200, body: { note: { text: '对象' }, snapshot: [{ task_count: 2 }] } }),
      '已接单，尚无权威执行快照',
    ],
  ])('words %s without garbage', async (_case, answer, line) => {
    answer();
    expect(describeRecovery(await getExecutionRecovery('p1'))).toBe(line);
  });
});
