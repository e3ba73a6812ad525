// The task executions of an interview session: listing, the summary, and the steps by which a task
// is started, reports progress and is verified.
import { storeOf } from './executionStore.mjs';
import { onlySignedIn } from './signedIn.mjs';

const BASE = '/api/v1/vra/tasks';

const clampProgress = (value) => Math.max(0, Math.min(100, Math.round(Number(value) || 0)));

export function summaryOf(tasks) {
  const by_status = { todo: 0, doing: 0, review: 0, done: 0 };
  for (const task of tasks) by_status[task.status] += 1;
  const total = tasks.length;
  const progress = tasks.reduce((sum, task) => sum + task.progress, 0);
  return {
    ok: true,
    total,
    by_status,
    avg_progress: total ? Math.round((progress / total) * 10) / 10 : 0,
    done_rate: total ? Math.round((by_status.done / total) * 1000) / 1000 : 0,
    verifiable_count: tasks.filter((task) => task.criteria.length > 0).length,
  };
}

const publicTask = ({ artifact_ref: _ref, ...task }) => task;

export function register(router, context) {
  const store = storeOf(context);
  const signedIn = onlySignedIn(context);
  const sessionTasks = (query) => store.tasksOf(String(query.get('session_id') ?? '').trim());

  /** Runs a step on the task of the path; a missing task is refused. */
  const step = (handler) =>
    signedIn(({ params, body }) => {
      const task = store.task(params.taskKey);
      if (!task) return [404, { ok: false, error: '任务不存在' }];
      if (task.status === 'done') return [200, { ok: false, reason: '任务已完成' }];
      if (body.evidence) task.evidence = String(body.evidence);
      handler(task, body);
      return [200, { ok: true, task: publicTask(task) }];
    });

  router.add(
    'GET',
    `${BASE}/executions`,
    signedIn(({ query }) => {
      const items = sessionTasks(query).map(publicTask);
      return [200, { ok: true, items, count: items.length }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/execute/summary`,
    signedIn(({ query }) => [200, summaryOf(sessionTasks(query))]),
  );

  router.add(
    'POST',
    `${BASE}/execute/:taskKey/start`,
    step((task) => {
      task.status = 'doing';
      task.progress = Math.max(task.progress, 10);
    }),
  );

  router.add(
    'POST',
    `${BASE}/execute/:taskKey/progress`,
    step((task, body) => {
      task.progress = clampProgress(body.progress);
      task.status = task.progress === 100 ? 'review' : 'doing';
    }),
  );

  router.add(
    'POST',
    `${BASE}/execute/:taskKey/verify`,
    step((task, body) => {
      if (body.passed === true) {
        task.status = 'done';
        task.progress = 100;
      } else {
        task.status = 'doing';
      }
    }),
  );
}
