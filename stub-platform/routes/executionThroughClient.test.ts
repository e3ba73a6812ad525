// @vitest-environment node
// The client's execution, task, usage and board requests and its event stream against the running
// stub platform.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { createStubPlatform } from '../server.mjs';

let stub: ReturnType<typeof createStubPlatform>;
const printed: string[] = [];

async function client() {
  return {
    auth: await import('../../web/api/auth'),
    execution: await import('../../web/api/execution'),
    tasks: await import('../../web/api/tasks'),
    usage: await import('../../web/api/usage'),
    stream: await import('../../web/api/eventStream'),
    recovery: await import('../../web/api/executionRecovery'),
    board: await import('../../web/api/board'),
  };
}
let api: Awaited<ReturnType<typeof client>>;

beforeAll(async () => {
  stub = createStubPlatform({ print: (line: string) => printed.push(line) });
  const base = await stub.listen(0);
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', base);
  api = await client();
  const phone = '13900000000';
  await api.auth.sendSmsCode(phone);
  await api.auth.postLogin(
    phone,
    printed.findLast((line) => line.includes(`SMS code for ${phone}: `))!.slice(-6),
  );
});
afterAll(() => stub.close());

describe('execution through the client', () => {
  it('submits a task, follows its live events and reads its board', async () => {
    const { items } = await api.tasks.listTaskExecutions('iv-1');
    expect(items.map((task) => task.status)).toEqual(['doing', 'todo', 'review']);
    const submission = await api.execution.submitExecution({
      session_id: 'iv-1',
      task_key: items[0].task_key,
      goal: '客户门户',
    });
    expect(submission).toMatchObject({
      ok: true,
      artifact_ref: { pid: 'zaq-1', engine: 'engine_b_codegen' },
    });
    expect(await api.execution.getExecutionArtifact(items[0].task_key)).toEqual({
      ok: true,
      artifact_ref: submission.artifact_ref,
    });

    const events: { seq: number; detail?: string }[] = [];
    const statuses: string[] = [];
    const unsubscribe = api.stream.subscribeExecutionEvents('zaq-1', {
      onEvent: (event) => events.push(event),
      onStatus: (status) => statuses.push(status),
    });
    await vi.waitFor(() => expect(events).toHaveLength(1));
    unsubscribe();
    expect(events[0]).toMatchObject({ seq: 1, action: 'kickoff', detail: '接单：客户门户' });
    expect(statuses).toEqual(['connecting', 'live', 'live']);

    const board = await api.board.loadBoardData('zaq-1');
    expect(board.activity[0]).toMatchObject({ action: 'kickoff', evidence_id: 'ev-1' });
    expect(board.agents).toHaveLength(4);
    expect(await api.board.postBoardDecision({ pid: 'zaq-1', decision_type: 'choice', content: '' })).toBe(
      false,
    );
    expect(api.recovery.describeRecovery(await api.recovery.getExecutionRecovery('zaq-1'))).toMatch(
      /^已按权威快照对齐：项目态 running · 任务 3 个/,
    );
  });

  it('advances tasks and sums them up with the usage', async () => {
    const { items } = await api.tasks.listTaskExecutions('iv-2');
    const [doing, todo] = items.map((task) => task.task_key);
    expect(await api.tasks.advanceTaskExecution(todo, 'doing')).toEqual({ ok: true });
    expect(await api.tasks.advanceTaskExecution(doing, 'done')).toEqual({ ok: true });
    expect(await api.tasks.advanceTaskExecution(doing, 'done')).toEqual({ ok: false });
    expect(await api.tasks.getTaskExecutionSummary('iv-2')).toMatchObject({
      total: 3,
      by_status: { todo: 0, doing: 1, review: 1, done: 1 },
    });
    expect(await api.usage.getLlmUsage('iv-2')).toMatchObject({
      total_tokens: 12800,
      total_est_cost_cny: 0.12345,
    });
    expect(await api.tasks.listTaskExecutions('')).toEqual({ ok: true, items: [], count: 0 });
  });
});
