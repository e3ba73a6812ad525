// What the execution families of one stub instance share: the task executions of each interview
// session and the execution projects with their scripted run. Everything is deterministic: task
// keys and project ids count up, and times come from a fixed clock.

// A fixed clock (seconds) for submission and event times.
const START = Date.UTC(2026, 2, 7, 2, 0, 0) / 1000;

export const timeText = (seconds) => new Date(seconds * 1000).toISOString().replace('T', ' ').slice(0, 19);

const TASK_TEMPLATES = [
  {
    title: '客户门户页面骨架',
    owner: '执行 Agent',
    status: 'doing',
    progress: 40,
    criteria: ['页面可打开', '导航可用'],
    evidence: '已提交页面骨架',
  },
  {
    title: '报表导出功能',
    owner: '执行 Agent',
    status: 'todo',
    progress: 0,
    criteria: ['导出成功'],
    evidence: '',
  },
  {
    title: '权限与验收核对',
    owner: '核验 Agent',
    status: 'review',
    progress: 90,
    criteria: ['权限正确', '人工验收通过'],
    evidence: '核验报告 v1',
  },
];

/** The run every project goes through, one step after another; actions follow the real pipeline. */
export const EXECUTION_SCRIPT = [
  { phase: 'intake', actor: '澄枢总指挥', action: 'kickoff', detail: (goal) => `接单：${goal}` },
  { phase: 'plan', actor: '规划 Agent', action: 'task.enqueue', detail: () => '拆解为 3 个任务' },
  {
    phase: 'plan',
    actor: '澄枢总指挥',
    action: 'team.assign',
    detail: () => '组队：执行 Agent 实现，核验 Agent 核验',
  },
  { phase: 'build', actor: '执行 Agent', action: 'file.write', detail: () => '写文件 src/pages/Portal.tsx' },
  { phase: 'build', actor: '执行 Agent', action: 'artifact.ready', detail: () => '产物已生成：3 个文件' },
  { phase: 'verify', actor: '核验 Agent', action: 'test.report', detail: () => '跑测试：12/12 通过' },
  { phase: 'settle', actor: '澄枢总指挥', action: 'settle', detail: () => '待验收：产物须人审确认' },
];

/** The store of one stub instance, whose runs take one step every `stepMs`. */
function createStore(stepMs) {
  const tasks = new Map();
  const sessions = new Map();
  const projects = new Map();
  let submissions = 0;

  return {
    /** The task executions of a session, made on first request; none without a session. */
    tasksOf(sessionId) {
      if (!sessionId) return [];
      if (!sessions.has(sessionId)) {
        const keys = TASK_TEMPLATES.map((template) => {
          const task = { task_key: `T${tasks.size + 1}`, ...template, criteria: [...template.criteria] };
          tasks.set(task.task_key, task);
          return task.task_key;
        });
        sessions.set(sessionId, keys);
      }
      return sessions.get(sessionId).map((key) => tasks.get(key));
    },
    task: (key) => tasks.get(key),
    /** A project starts its run when it is first named (submitted, streamed or looked at). */
    project(pid, goal = '执行项目', now = Date.now()) {
      if (!projects.has(pid)) projects.set(pid, { pid, goal, startedAt: now, stepMs, decisions: new Map() });
      return projects.get(pid);
    },
    submit(task, goal, now = Date.now()) {
      submissions += 1;
      const pid = `zaq-${submissions}`;
      this.project(pid, goal, now);
      task.artifact_ref = {
        pid,
        engine: 'engine_b_codegen',
        submitted_at: timeText(START + 60 * submissions),
      };
      return task.artifact_ref;
    },
  };
}

const stores = new WeakMap();

/** The store of a stub instance; its runs keep the pace `context.runStepMs`, by default `STEP_MS`. */
export function storeOf(context) {
  if (!stores.has(context)) stores.set(context, createStore(context.runStepMs ?? STEP_MS));
  return stores.get(context);
}

/** The script's events as the platform sends them. */
export function scriptEvents(project) {
  return EXECUTION_SCRIPT.map((step, i) => ({
    seq: i + 1,
    phase: step.phase,
    actor: step.actor,
    action: step.action,
    detail: step.detail(project.goal),
    timestamp: START + 60 * (i + 1),
  }));
}

/** How many steps of the project's run are due by `now`: the first at once, then one per step. */
export function dueCount(project, now = Date.now()) {
  return Math.min(EXECUTION_SCRIPT.length, 1 + Math.floor((now - project.startedAt) / project.stepMs));
}

export const STEP_MS = 1500;
export const HEARTBEAT_MS = 15000;
