// The task list the task-list benchmarks open, in the browser and in the desktop shell: task
// executions that carry no task key, the worst case of the rows' React keys, answered afresh at every
// request as the platform does, at 10,000 beside a 100-row twin.
import { timeClickToRows } from './timing.mjs';

export const TASK_LIST_SIZES = { large: 10_000, small: 100 };
export const TASK_LIST_SESSION = 'iv-bench-tasks';
export const TASKS_PATH = '/api/v1/vra/tasks/executions';

const STATUSES = ['todo', 'doing', 'review', 'done'];
const OWNERS = ['规划 Agent', '执行 Agent', '核验 Agent', '测试 Agent'];

const taskOf = (i) => ({
  title: `按验收标准实现第 ${i} 项`,
  owner: OWNERS[i % OWNERS.length],
  status: STATUSES[i % STATUSES.length],
  progress: (i * 7) % 101,
  criteria: [`第 ${i} 项可判定的验收标准`],
  evidence: '',
});

/** From now on the stub answers the task list with `count` tasks, built afresh for every request. */
export const serveTaskList = (servers, count) =>
  servers.live(TASKS_PATH, () => ({
    ok: true,
    items: Array.from({ length: count }, (_, i) => taskOf(i)),
    count,
  }));

/** Opens the list from the side bar and times it until the table's screenful of rows is drawn. */
export const timeOpenTaskList = (page, count) =>
  timeClickToRows(page, {
    selector: '.sb-nav-item',
    text: 'ZAQ 任务',
    rows: '.tk-tr:not(.tk-th)',
    count: Math.min(count, 10),
  });
