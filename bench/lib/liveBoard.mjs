// A project's board and task list as a live platform answers them while its events stream in: each
// event joins the activity trail (the oldest sliding out once the list is full), a chat event adds
// a message, a task event adds an assignment and moves one task on, and the event's agent changes
// state. Every reload thus answers something new, as it does against the real platform.

const AGENT_STATES = ['working', 'idle', 'done'];
const TASK_STEPS = [
  ['todo', 0],
  ['doing', 20],
  ['doing', 60],
  ['review', 90],
  ['done', 100],
];

const nth = (list, i) => list[i % list.length];
/** The last `limit` items of the list (the platform's limit query), at most `cap`. */
const lastOf = (list, limit, cap) => list.slice(-Math.min(cap, Number(limit) || cap));

/**
 * `sizes` caps the lists as the platform would for this project ({activity, messages, agents,
 * assignments, tasks}); `names` are the agents that act.
 */
export function createLiveBoard(sizes, names) {
  const activity = [];
  const messages = [];
  const assignments = [];
  const agents = Array.from({ length: sizes.agents }, (_, i) => ({
    name: `Agent ${i}`,
    status: nth(AGENT_STATES, i),
  }));
  const tasks = Array.from({ length: sizes.tasks }, (_, i) => ({
    key: i,
    round: 0,
    step: i % TASK_STEPS.length,
  }));
  const decisions = [{ id: 'dc-1', status: 'pending', prompt: '请选择', choices: ['甲', '乙'] }];
  const slide = (list, item, cap) => {
    list.push(item);
    if (list.length > cap) list.shift();
  };

  function moveTask(seq) {
    const task = nth(tasks, seq);
    task.step += 1;
    // A finished task makes room for the next one in its place.
    if (task.step >= TASK_STEPS.length) Object.assign(task, { round: task.round + 1, step: 0 });
  }

  const taskRecord = ({ key, round, step }) => {
    const [status, progress] = TASK_STEPS[step];
    return {
      task_key: `T${key}-${round}`,
      title: `任务 ${key}（第 ${round + 1} 轮）`,
      owner: nth(names, key),
      status,
      progress,
      criteria: ['可判定的验收标准'],
      evidence: '',
    };
  };

  return {
    /** What the platform records of one event. */
    apply(event) {
      slide(
        activity,
        {
          ts: event.timestamp,
          type: event.phase,
          action: event.action,
          actor: event.actor,
          owner: event.data.owner,
          detail: event.detail,
          evidence_id: `ev-${event.seq}`,
        },
        sizes.activity,
      );
      const agent = nth(agents, event.seq);
      agent.status = nth(AGENT_STATES, AGENT_STATES.indexOf(agent.status) + 1);
      if (event.action.startsWith('message')) {
        slide(
          messages,
          {
            sender_name: event.actor,
            role: 'agent',
            content: `第 ${event.seq} 条群聊发言`,
            created_at: event.timestamp,
            mentions_json: JSON.stringify([event.data.owner]),
          },
          sizes.messages,
        );
      }
      if (event.action.startsWith('task')) {
        slide(
          assignments,
          { from: event.actor, to: event.data.owner, action: `派工：任务 ${event.seq}` },
          sizes.assignments,
        );
        moveTask(event.seq);
      }
    },
    /** The answer to a GET of the board's `list` or of the task executions, with its query. */
    answer(list, query) {
      const items = {
        activity: () => lastOf(activity, query.get('limit'), sizes.activity),
        messages: () => lastOf(messages, query.get('limit'), sizes.messages),
        agents: () => agents,
        assignments: () => assignments,
        decisions: () => decisions,
        executions: () => tasks.map(taskRecord),
      }[list]();
      return { ok: true, items, ...(list === 'executions' && { count: items.length }) };
    },
  };
}
