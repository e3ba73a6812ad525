// Execution of tasks by the real engine: submission, the execution reference of a task, and per
// project the scripted live event stream (server-sent events with heartbeats) and the recovery
// snapshot that says where the run stands.
import { EXECUTION_SCRIPT, HEARTBEAT_MS, dueCount, scriptEvents, storeOf } from './executionStore.mjs';
import { onlySignedIn } from './signedIn.mjs';

const BASE = '/api/v1/vra/execution';

const frame = (event, data) => `event: ${event}\ndata: ${JSON.stringify(data)}\n\n`;

/**
 * The stream of one project: a heartbeat and a snapshot of the steps already run, then each step
 * when it is due, and heartbeats until the client leaves. Answered as a function that writes the
 * response itself.
 */
function eventStream(project) {
  return (_req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/event-stream; charset=utf-8', 'Cache-Control': 'no-store' });
    const events = scriptEvents(project);
    let sent = dueCount(project);
    res.write(frame('heartbeat', {}));
    res.write(frame('state_snapshot', { events: events.slice(0, sent) }));
    const steps = setInterval(() => {
      for (const due = dueCount(project); sent < due; sent += 1) {
        res.write(`id: ${events[sent].seq}\n${frame('execution', events[sent])}`);
      }
      if (sent === events.length) clearInterval(steps);
    }, project.stepMs);
    const beats = setInterval(() => res.write(frame('heartbeat', {})), HEARTBEAT_MS);
    res.on('close', () => {
      clearInterval(steps);
      clearInterval(beats);
    });
  };
}

/** The recovery snapshot: the project's state and its three tasks as far as the run has come. */
function recoveryOf(project) {
  const due = dueCount(project);
  const settled = due === EXECUTION_SCRIPT.length;
  const built = due >= 5;
  return {
    ok: true,
    note: settled ? '执行完毕，待人工验收' : '执行中',
    snapshot: {
      project_status: settled ? 'settled' : 'running',
      task_count: 3,
      tasks: {
        T1: { status: built ? 'done' : 'running' },
        T2: { status: built ? 'done' : 'queued' },
        T3: { status: settled ? 'done' : 'queued' },
      },
    },
  };
}

export function register(router, context) {
  const store = storeOf(context);
  const signedIn = onlySignedIn(context);

  router.add(
    'POST',
    `${BASE}/submit`,
    signedIn(({ body }) => {
      const task = store.task(String(body.task_key ?? ''));
      if (!task) return [404, { ok: false, error: '任务不存在' }];
      const goal = String(body.goal ?? '').trim();
      if (!goal) return [200, { ok: false, reason: '缺少目标' }];
      return [200, { ok: true, artifact_ref: store.submit(task, goal) }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:taskKey/artifact`,
    signedIn(({ params }) => {
      const ref = store.task(params.taskKey)?.artifact_ref;
      return ref ? [200, { ok: true, artifact_ref: ref }] : [404, { ok: false, error: '尚未提交' }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:pid/events`,
    signedIn(({ params }) => eventStream(store.project(params.pid))),
  );

  router.add(
    'GET',
    `${BASE}/:pid/recovery`,
    signedIn(({ params }) => [200, recoveryOf(store.project(params.pid))]),
  );
}
