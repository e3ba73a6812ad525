// The task executions of an interview session: listing, summarising and the task list's manual
// advance. None of them raises; each answers its fallback record when a request fails in any way.
import { enc, fieldsOf, holdsData, jsonBody, loadedList, okOnlyWhenTrue, withFallback } from './conventions';
import { createRepeatedRecordReader } from '../lib/repeatedRecords';
import { fetchApi } from './request';
import {
  figureOf,
  figuresOf,
  isFigure,
  isPlainObject,
  numberOf,
  recordOf,
  recordsOf,
  textOf,
  textsOf,
} from '../lib/readers';

export interface TaskExecution {
  task_key: string;
  title: string;
  owner: string;
  /** Todo, doing, review or done, as the platform sent it. */
  status: string;
  /** 0..100 as sent, not clamped; 0 when it is no number. */
  progress: number;
  criteria: string[];
  evidence: string;
}

/**
 * One task record, read field by field. Written out by name rather than through a table of readers:
 * a page opens on a list of 10,000 tasks at once, and its fields read by name take half the time.
 */
const readTask = (item: Record<string, unknown>): TaskExecution => ({
  task_key: Object.hasOwn(item, 'task_key') ? textOf(item.task_key) : '',
  title: Object.hasOwn(item, 'title') ? textOf(item.title) : '',
  owner: Object.hasOwn(item, 'owner') ? textOf(item.owner) : '',
  status: Object.hasOwn(item, 'status') ? textOf(item.status) : '',
  progress: Object.hasOwn(item, 'progress') ? figureOf(item.progress) : 0,
  criteria: Object.hasOwn(item, 'criteria') ? textsOf(item.criteria) : [],
  evidence: Object.hasOwn(item, 'evidence') ? textOf(item.evidence) : '',
});

/** The task records of a list as the platform sent it, read field by field; other items are skipped. */
export const readTaskExecutions = (items: unknown): TaskExecution[] => recordsOf(items).map(readTask);

// The list is asked for at every event of a running project: tasks that did not move keep their records.
const readListedTasks = createRepeatedRecordReader((records) => records.map(readTask));

export interface TaskExecutionList {
  ok: boolean;
  items: TaskExecution[];
  count: number;
  /** Only when the list could not be read: no answer, a refusal, `ok` false, or no list of items. */
  failed?: true;
}

export interface TaskExecutionSummary {
  total: number;
  by_status: Record<string, number>;
  /** 0..100 */
  avg_progress: number;
  /** 0..1 */
  done_rate: number;
  verifiable_count: number;
  /** Only when the summary could not be had: a failed load is not mistaken for a summary of zeros. */
  ok?: false;
}

const TASKS = '/api/v1/vra/tasks';
const sessionQuery = (sessionId?: string | null) => `session_id=${enc(sessionId ?? '')}`;

/** The task records of the list; items that are no records are skipped. `signal` cancels the request. */
export function listTaskExecutions(
  sessionId?: string | null,
  signal?: AbortSignal,
): Promise<TaskExecutionList> {
  return withFallback(
    async () => {
      const body = await fetchApi(`${TASKS}/executions?${sessionQuery(sessionId)}`, {
        offThread: true,
        signal,
      });
      const listed = loadedList(body);
      const items = readListedTasks(listed ?? []);
      const list = { ok: okOnlyWhenTrue(body), items, count: numberOf(recordOf(body).count) ?? items.length };
      return listed ? list : { ...list, failed: true as const };
    },
    () => ({ ok: false, items: [], count: 0, failed: true as const }),
  );
}

const SUMMARY_FIELDS = {
  ...fieldsOf(isFigure, 'total', 'avg_progress', 'done_rate', 'verifiable_count'),
  by_status: isPlainObject,
};

function normalizeSummary(body: Record<string, unknown>): TaskExecutionSummary {
  return {
    total: figureOf(body.total),
    by_status: figuresOf(body.by_status),
    avg_progress: figureOf(body.avg_progress),
    done_rate: figureOf(body.done_rate),
    verifiable_count: figureOf(body.verifiable_count),
  };
}

const noSummary = (): TaskExecutionSummary => ({ ...normalizeSummary({}), ok: false });

export function getTaskExecutionSummary(
  sessionId?: string | null,
  signal?: AbortSignal,
): Promise<TaskExecutionSummary> {
  return withFallback(async () => {
    const body = await fetchApi(`${TASKS}/execute/summary?${sessionQuery(sessionId)}`, { signal });
    return holdsData(body, SUMMARY_FIELDS) ? normalizeSummary(recordOf(body)) : noSummary();
  }, noSummary);
}

const postStep = (taskKey: string, step: string, body: unknown) =>
  fetchApi(`${TASKS}/execute/${enc(taskKey)}/${step}`, { method: 'POST', body: jsonBody(body) });

/**
 * The task list's advance: "doing" starts the task; "done" reports full progress and, only when
 * the platform confirmed it, verifies the task. A failed verification does not undo the progress.
 */
export function advanceTaskExecution(taskKey: string, target: 'doing' | 'done'): Promise<{ ok: boolean }> {
  return withFallback(
    async () => {
      if (target === 'doing') {
        return {
          ok: okOnlyWhenTrue(await postStep(taskKey, 'start', { evidence: '任务看板推进：开始执行' })),
        };
      }
      const progress = await postStep(taskKey, 'progress', {
        progress: 100,
        evidence: '任务看板推进：执行中',
      });
      if (!okOnlyWhenTrue(progress)) return { ok: false };
      const verified = await postStep(taskKey, 'verify', {
        passed: true,
        evidence: '任务看板推进：人工核验',
      });
      return { ok: okOnlyWhenTrue(verified) };
    },
    () => ({ ok: false }),
  );
}
