// The execution board of a project, following its scripted run: agents and their states, who
// assigns whom, the activity trail, the agents' group chat and a decision that needs a human.
import { dueCount, scriptEvents, storeOf } from './executionStore.mjs';
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/board';

// Steps of the script (counted from 1) after which parts of the board appear.
const ASSIGNED = 3;
const BUILT = 5;
const REPORTED = 6;
const SETTLED = 7;

const agentsAt = (due) => [
  { name: '澄枢总指挥', status: due >= SETTLED ? 'done' : 'working' },
  { name: '规划 Agent', status: due >= ASSIGNED ? 'done' : 'working' },
  { name: '执行 Agent', status: due >= BUILT ? 'done' : due >= ASSIGNED ? 'working' : 'idle' },
  { name: '核验 Agent', status: due >= SETTLED ? 'done' : due >= BUILT ? 'working' : 'idle' },
];

const assignmentsAt = (due) =>
  due < ASSIGNED
    ? []
    : [
        { from: '澄枢总指挥', to: '执行 Agent', action: '派工：实现 T1–T3' },
        { from: '澄枢总指挥', to: '核验 Agent', action: '派工：核验产物' },
      ];

function decisionOf(project) {
  const answer = project.decisions.get('dc-1');
  return {
    id: 'dc-1',
    status: answer ? 'resolved' : 'pending',
    decision_type: 'choice',
    prompt: '导出按钮文案存在分歧，请选择',
    choices: ['保留「导出」', '改为「下载」'],
    source: '核验 Agent',
    ...(answer ?? {}),
  };
}

const lastOf = (list, limit) => list.slice(-Math.max(0, Number(limit) || list.length));

export function register(router, context) {
  const store = storeOf(context);

  /** Runs the handler with the project named by `pid` and how far its run has come. */
  const withProject =
    (handler) =>
    ({ token, query, body }) => {
      if (!signedInUser(context, token)) return NOT_SIGNED_IN;
      const pid = String(query.get('pid') ?? body.pid ?? '').trim();
      if (!pid) return [400, { ok: false, error: '缺少 pid' }];
      const project = store.project(pid);
      return handler({ project, due: dueCount(project), query, body });
    };
  const list = (path, items) =>
    router.add(
      'GET',
      `${BASE}/${path}`,
      withProject((run) => [200, { ok: true, items: items(run) }]),
    );
  const runSoFar = ({ project, due }) => scriptEvents(project).slice(0, due);

  list('activity', (run) =>
    lastOf(runSoFar(run), run.query.get('limit')).map((event) => ({
      ts: event.timestamp,
      type: event.phase,
      action: event.action,
      actor: event.actor,
      owner: event.actor,
      detail: event.detail,
      evidence_id: `ev-${event.seq}`,
    })),
  );
  list('agents', ({ due }) => agentsAt(due));
  list('assignments', ({ due }) => assignmentsAt(due));
  list('messages', (run) =>
    lastOf(runSoFar(run), run.query.get('limit')).map((event) => ({
      sender_name: event.actor,
      role: 'agent',
      content: event.detail,
      created_at: event.timestamp,
      mentions_json: '[]',
    })),
  );
  list('decisions', ({ project, due }) => (due >= REPORTED ? [decisionOf(project)] : []));

  router.add(
    'POST',
    `${BASE}/decisions`,
    withProject(({ project, due, body }) => {
      if (due < REPORTED) return [200, { ok: false, reason: '暂无待决策事项' }];
      const { decision_type, choice, content } = body;
      project.decisions.set('dc-1', { decision_type, choice, content: String(content ?? '') });
      return [200, { ok: true }];
    }),
  );
}
