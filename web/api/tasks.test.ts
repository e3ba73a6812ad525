import { describe, expect, it } from 'vitest';
import { fakePlatform } from './fakePlatform';
import { advanceTaskExecution, getTaskExecutionSummary, listTaskExecutions } from './tasks';

const ZERO_SUMMARY = { total: 0, by_status: {}, avg_progress: 0, done_rate: 0, verifiable_count: 0 };

describe('task execution requests', () => {
  it.each([
    [
      'listTaskExecutions without a session',
      () => listTaskExecutions(),
      '/api/v1/vra/tasks/executions?session_id=',
    ],
    ['listTaskExecutions', () => listTaskExecutions('s/1'), '/api/v1/vra/tasks/executions?session_id=s%2F1'],
    [
      'getTaskExecutionSummary',
      () => getTaskExecutionSummary('s 1'),
      '/api/v1/vra/tasks/execute/summary?session_id=s%201',
    ],
  ])('%s', async (_name, call, url) => {
    const { sent } = fakePlatform({ status: 200, body: {} });
    await call();
    expect(sent()).toMatchObject({ method: 'GET', url, body: undefined });
  });

  it.each([
    ['a list with ok', { ok: true, items: [{ task_key: 'a' }], count: 7 }, { ok: true, count: 7, items: 1 }],
    [
      'items that are no list, as a failure',
      { ok: true, items: { a: 1 } },
      { ok: true, count: 0, items: 0, failed: true },
    ],
    ['no ok', { items: [{}, {}], count: '9' }, { ok: false, count: 2, items: 2 }],
    ['ok as a text', { ok: 'true', items: [] }, { ok: false, count: 0, items: 0 }],
    ['null and text items, skipped', { ok: true, items: [null, 'T1', {}] }, { ok: true, count: 1, items: 1 }],
  ])('lists %s', async (_case, body, expected) => {
    fakePlatform({ status: 200, body });
    const { ok, count, items, failed } = await listTaskExecutions('s1');
    expect({ ok, count, items: items.length, ...(failed && { failed }) }).toEqual(expected);
  });

  it('reads each task field by field', async () => {
    const task = JSON.parse(
      '{"task_key":7,"title":{"t":1},"status":"__proto__","progress":"40","criteria":["c",null,{}],"constructor":"x"}',
    );
    fakePlatform({ status: 200, body: { ok: true, items: [task, { progress: '40abc', evidence: ['e'] }] } });
    expect((await listTaskExecutions('s1')).items).toEqual([
      {
        task_key: '7',
        title: '',
        owner: '',
        status: '__proto__',
        progress: 40,
        criteria: ['c'],
        evidence: '',
      },
      { task_key: '', title: '', owner: '', status: '', progress: 0, criteria: [], evidence: '' },
    ]);
  });

  it.each([
    [
      'figures from texts and nulls',
      { total: '12', done_rate: null, avg_progress: 37.5, by_status: 'x' },
      { ...ZERO_SUMMARY, total: 12, avg_progress: 37.5 },
    ],
    [
      'a status map',
      { by_status: { done: 2 }, verifiable_count: 3, extra: 1 },
      { ...ZERO_SUMMARY, by_status: { done: 2 }, verifiable_count: 3 },
    ],
    [
      'counts and figures of the wrong type',
      { total: [], by_status: { done: '2', doing: { n: 1 } }, done_rate: '0.5x' },
      { ...ZERO_SUMMARY, by_status: { done: 2, doing: 0 } },
    ],
  ])('summarises %s', async (_case, body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(getTaskExecutionSummary('s1')).resolves.toEqual(expected);
  });

  it.each([
    { by_status: 'x' },
    { total: 'many', avg_progress: [], done_rate: {}, verifiable_count: null, by_status: [] },
  ])('marks a summary without a field of a usable type as a failure: %j', async (body) => {
    fakePlatform({ status: 200, body });
    await expect(getTaskExecutionSummary('s1')).resolves.toEqual({ ...ZERO_SUMMARY, ok: false });
  });

  it.each([[{ status: 403, body: { error: '无权' } }], ['network' as const]])(
    'falls back on %j, the summary marked as a failure',
    async (answer) => {
      fakePlatform(answer, answer);
      await expect(listTaskExecutions('s1')).resolves.toEqual({
        ok: false,
        items: [],
        count: 0,
        failed: true,
      });
      await expect(getTaskExecutionSummary('s1')).resolves.toEqual({ ...ZERO_SUMMARY, ok: false });
    },
  );
});

describe('advanceTaskExecution', () => {
  const start = ['/api/v1/vra/tasks/execute/T%201/start', '{"evidence":"任务看板推进：开始执行"}'];
  const progress = [
    '/api/v1/vra/tasks/execute/T%201/progress',
    '{"progress":100,"evidence":"任务看板推进：执行中"}',
  ];
  const verify = [
    '/api/v1/vra/tasks/execute/T%201/verify',
    '{"passed":true,"evidence":"任务看板推进：人工核验"}',
  ];
  const okBody = { status: 200, body: { ok: true } };

  it.each([
    ['doing, started', 'doing' as const, [okBody], [start], true],
    ['doing, answered without ok', 'doing' as const, [{ status: 200, body: {} }], [start], false],
    ['done, progressed and verified', 'done' as const, [okBody, okBody], [progress, verify], true],
    [
      'done, progress refused: no verify',
      'done' as const,
      [{ status: 200, body: { ok: false } }],
      [progress],
      false,
    ],
    [
      'done, verification failed',
      'done' as const,
      [okBody, { status: 500, body: {} }],
      [progress, verify],
      false,
    ],
    ['done, no answer', 'done' as const, ['network' as const], [progress], false],
    [
      'doing, ok as the text "false"',
      'doing' as const,
      [{ status: 200, body: { ok: 'false' } }],
      [start],
      false,
    ],
    [
      'done, progress ok as the text "true": no verify',
      'done' as const,
      [{ status: 200, body: { ok: 'true' } }],
      [progress],
      false,
    ],
    ['doing, an empty answer', 'doing' as const, [{ status: 200, body: undefined }], [start], false],
  ])('%s', async (_case, target, answers, requests, ok) => {
    const { fetchMock, sent } = fakePlatform(...answers);
    await expect(advanceTaskExecution('T 1', target)).resolves.toEqual({ ok });
    expect(fetchMock).toHaveBeenCalledTimes(requests.length);
    requests.forEach(([url, body], i) => expect(sent(i)).toMatchObject({ method: 'POST', url, body }));
  });
});
