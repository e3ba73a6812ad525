// The board pages against a platform that bends every answer in one way at a time (the stub
// platform's chaos mutations): the pages load, show no garbage, say when a list failed, and the
// user's actions there (a decision, a task advance) either take or say that they failed.
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createChaos, MUTATIONS } from '../../../stub-platform/chaos.mjs';
import { AppProvider } from '../../state/AppStore';
import { DECISION_FAILED } from './DecisionCardList';
import { ExecutionVisualizationPage } from './ExecutionVisualizationPage';
import { PARAGRAPH_LIMIT } from './shortTexts';
import { ADVANCE_FAILED } from './taskAdvance';
import { TaskListPage } from './TaskListPage';

vi.mock('../../api/eventStream', () => ({ subscribeExecutionEvents: () => () => {} }));

const user = userEvent.setup({ delay: null });
const AT = 1_772_848_860;

/** Well-formed answers, by method and path, as the stub platform gives them mid-run. */
const ANSWERS: Record<string, unknown> = {
  'GET /api/v1/vra/board/activity': {
    ok: true,
    items: [
      {
        ts: AT,
        type: 'exec',
        action: 'kickoff',
        actor: '澄枢总指挥',
        owner: '执行 Agent',
        detail: '接单',
        evidence_id: 'ev-1',
      },
      {
        ts: AT + 1,
        type: 'verify',
        action: 'judge.fail',
        actor: '核验 Agent',
        owner: '',
        detail: 'conflict',
        evidence_id: 'ev-2',
      },
    ],
  },
  'GET /api/v1/vra/board/agents': { ok: true, items: [{ name: '执行 Agent', status: 'working' }] },
  'GET /api/v1/vra/board/assignments': {
    ok: true,
    items: [{ from: '澄枢总指挥', to: '执行 Agent', action: '派工：实现 T1–T3' }],
  },
  'GET /api/v1/vra/board/messages': {
    ok: true,
    items: [
      {
        sender_name: '规划 Agent',
        role: 'agent',
        content: '请接手',
        created_at: AT,
        mentions_json: '["执行 Agent"]',
      },
    ],
  },
  'GET /api/v1/vra/board/decisions': {
    ok: true,
    items: [
      {
        id: 'dc-1',
        status: 'pending',
        decision_type: 'choice',
        prompt: '导出按钮文案存在分歧，请选择',
        choices: ['保留「导出」', '改为「下载」'],
        source: '核验 Agent',
      },
    ],
  },
  'POST /api/v1/vra/board/decisions': { ok: true },
  'GET /api/v1/vra/tasks/executions': {
    ok: true,
    count: 2,
    items: [
      {
        task_key: 'T1',
        title: '门户骨架',
        owner: '执行 Agent',
        status: 'todo',
        progress: 0,
        criteria: ['页面可打开'],
        evidence: '',
      },
      {
        task_key: 'T2',
        title: '报表导出',
        owner: '执行 Agent',
        status: 'done',
        progress: 100,
        criteria: [],
        evidence: '',
      },
    ],
  },
  'POST /api/v1/vra/tasks/execute/T1/start': {
    ok: true,
    task: { task_key: 'T1', status: 'doing', progress: 10 },
  },
};

/**
 * A platform whose answers to `bent` (all by default) go through the chaos mutation; answers the
 * requests it received.
 */
function platform(mutation: string, bent = (_route: string) => true) {
  const chaos = createChaos();
  chaos.set(mutation);
  const requests = vi.fn(async (url: string, init?: RequestInit) => {
    const method = init?.method ?? 'GET';
    const path = new URL(url, 'http://platform').pathname;
    const route = `${method} ${path}`;
    const answer: [number, unknown] = [200, ANSWERS[route] ?? {}];
    const { status, text } = bent(route)
      ? chaos.answer(method, path, answer)
      : createChaos().answer(method, path, answer);
    return new Response(text || null, { status });
  });
  vi.stubGlobal('fetch', requests);
  return requests;
}

/** Texts on screen that only a value of the wrong kind gives, and texts drawn whole however long. */
function faultsOnScreen(): string[] {
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const faults: string[] = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent ?? '';
    if (/undefined|NaN|Invalid Date|\[object Object\]|\[native code\]/.test(text) || text.trim() === 'null')
      faults.push(`garbage: ${text.slice(0, 60)}`);
    if (text.length > PARAGRAPH_LIMIT + 40) faults.push(`drawn whole: ${text.length} characters`);
  }
  return faults;
}

const MUTATION_NAMES = Object.keys(MUTATIONS);
/** The mutations under which the answers carry no list at all. */
const LISTLESS = ['swapped-containers', 'empty-body', 'html-200', 'status-500'];
/** Leaves out fields at random, the answers' lists among them. */
const LOSSY = 'missing-fields';

beforeEach(() => {
  localStorage.setItem('kvq_session_id', 's1');
  localStorage.setItem('kvq_implemented_s1', 'zaq-1');
});

describe.each(MUTATION_NAMES)('under %s', (mutation) => {
  it('the visualization page shows no garbage and says which lists failed', async () => {
    const requests = platform(mutation);
    render(
      <AppProvider>
        <ExecutionVisualizationPage onGoStage={() => {}} />
      </AppProvider>,
    );
    await waitFor(() => expect(requests).toHaveBeenCalledTimes(6));
    if (LISTLESS.includes(mutation)) {
      // The task board, the assignments, the timeline and the agents each say so.
      await waitFor(() => expect(screen.getAllByText('加载失败，请稍后重试')).toHaveLength(4));
      expect(screen.getByText('— 项进行中')).toBeInTheDocument();
    } else if (mutation !== LOSSY) {
      await waitFor(() => expect(document.querySelector('.bd-decision')).not.toBeNull());
      expect(screen.queryByText('加载失败，请稍后重试')).toBeNull();
    }
    expect(faultsOnScreen()).toEqual([]);
  });

  it('the task list counts only the tasks it draws and shows no garbage', async () => {
    platform(mutation);
    render(<TaskListPage />);
    await waitFor(() => expect(screen.queryByText('正在加载任务清单…')).toBeNull());
    const rows = document.querySelectorAll('.tk-tr[data-task]').length;
    const overall = document.querySelector('.tk-overall b')!.textContent!;
    const failed = screen.queryByText('加载失败，请稍后重试') !== null;
    if (mutation !== LOSSY) expect(failed).toBe(LISTLESS.includes(mutation));
    if (failed) expect([rows, overall]).toEqual([0, '—']);
    else expect(overall).toMatch(new RegExp(`^\\d+/${rows}$`));
    expect(faultsOnScreen()).toEqual([]);
  });
});

// Only the answers to the user's actions are bent: what the pages make of a confirmation that is
// not one. A decision counts unless its answer says ok false (or has no body); an advance only
// when its answer says ok true (the answer without fields has none).
describe.each([
  ['null-items', true, true],
  ['wrong-types', true, false],
  ['swapped-containers', true, true],
  ['missing-fields', true, false],
  ['empty-body', false, false],
  ['html-200', false, false],
  ['status-500', false, false],
  ['long-strings', true, true],
  ['prototype-keys', true, true],
  ['prototype-values', true, true],
])('when the action answers come %s', (mutation, decisionTakes, advanceTakes) => {
  const actions = (route: string) => route.startsWith('POST ');

  it(`the decision ${decisionTakes ? 'is taken' : 'says that it failed'}`, async () => {
    platform(mutation, actions);
    render(
      <AppProvider>
        <ExecutionVisualizationPage onGoStage={() => {}} />
      </AppProvider>,
    );
    const card = (await screen.findByText('导出按钮文案存在分歧，请选择')).closest(
      '.bd-decision',
    ) as HTMLElement;
    await user.click(within(card).getByRole('button', { name: '改为「下载」' }));
    await user.click(within(card).getByRole('button', { name: '确认选择' }));
    await waitFor(() => expect(within(card).getByRole('button', { name: '确认选择' })).toBeEnabled());
    expect(within(card).queryAllByText(DECISION_FAILED)).toHaveLength(decisionTakes ? 0 : 1);
  });

  it(`the advance ${advanceTakes ? 'is taken' : 'says that it failed'}`, async () => {
    platform(mutation, actions);
    render(<TaskListPage />);
    const row = (await screen.findByText('门户骨架')).closest('.tk-tr') as HTMLElement;
    await user.click(within(row).getByRole('button', { name: '推进 →' }));
    const advanced = () => within(row).queryByText('执行中', { selector: '.badge' });
    await waitFor(() => expect(advanced() ?? screen.queryByText(ADVANCE_FAILED)).not.toBeNull());
    expect(screen.queryAllByText(ADVANCE_FAILED)).toHaveLength(advanceTakes ? 0 : 1);
    expect(
      within(row).getByText(advanceTakes ? '执行中' : '待办', { selector: '.badge' }),
    ).toBeInTheDocument();
  });
});
