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

  it('answers the body raw and raises the failure text', async () => {
    const answer = { ok: false, reason: '引擎繁忙', extra: 1 };
    fakePlatform({ status: 200, body: answer }, { status: 409, body: { detail: '重复提交' } }, 'network');
    const request = { session_id: '', task_key: 'T1', goal: 'g' };
    await expect(submitExecution(request)).resolves.toEqual(answer);
    await expect(submitExecution(request)).rejects.toThrow('重复提交');
    await expect(getExecutionArtifact('T1')).rejects.toThrow('Failed to fetch');
  });
});
