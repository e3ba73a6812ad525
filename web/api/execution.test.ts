import { describe, expect, it } from 'vitest';
import { getExecutionArtifact, submitExecution, type ExecutionRequest } from './execution';
import { fakePlatform } from './fakePlatform';

describe('execution submission and artifact', () => {
  it.each([
    [
      'submitExecution keeps its key order',
      () =>
        submitExecution({
          goal: '导出｜验收：见任务清单',
          task_key: 'T1',
          session_id: 's1',
        } as ExecutionRequest),
      'POST',
      '/api/v1/vra/execution/submit',
      '{"session_id":"s1","task_key":"T1","goal":"导出｜验收：见任务清单"}',
    ],
    [
      'getExecutionArtifact',
      () => getExecutionArtifact('T 1/a'),
      'GET',
      '/api/v1/vra/execution/T%201%2Fa/artifact',
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: {} });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  const request = { session_id: '', task_key: 'T1', goal: 'g' };
  const ref = { pid: 'p-1', engine: 'zaq', submitted_at: '2026-03-07 02:00:00' };

  it('reads the answer and raises the failure text', async () => {
    fakePlatform(
      { status: 200, body: { ok: false, reason: '引擎繁忙', extra: 1 } },
      { status: 409, body: { detail: '重复提交' } },
      'network',
    );
    await expect(submitExecution(request)).resolves.toEqual({ ok: false, reason: '引擎繁忙' });
    await expect(submitExecution(request)).rejects.toThrow('重复提交');
    await expect(getExecutionArtifact('T1')).rejects.toThrow('Failed to fetch');
  });

  it.each([
    ['a well-formed answer', { ok: true, artifact_ref: ref }, { ok: true, artifact_ref: ref }],
    ['a reference without a project', { ok: true, artifact_ref: { engine: 'zaq' } }, { ok: true }],
    [
      'reference fields of the wrong type',
      { ok: true, artifact_ref: { pid: 42, engine: {}, submitted_at: ['t'] } },
      { ok: true, artifact_ref: { pid: '42', engine: '', submitted_at: '' } },
    ],
    ['an ok that is a text', { ok: 'false', artifact_ref: 'p-1' }, { ok: false }],
    ['a reason that is no text', { ok: false, reason: { code: 'busy' } }, { ok: false }],
    ['a body that is a list', [ref], { ok: false }],
  ])('reads %s', async (_case, body, answer) => {
    fakePlatform({ status: 200, body }, { status: 200, body });
    await expect(submitExecution(request)).resolves.toEqual(answer);
    await expect(getExecutionArtifact('T1')).resolves.toEqual(answer);
  });
});
