// Where a project stands when its event stream is lost: the platform's recovery snapshot and the
// one-line text the implementation page shows for it.
import { enc, errorMessage } from './conventions';
import { fetchApiResult, isSuccessStatus, unreadableAnswerText } from './request';
import { isPlainObject, listOf, numericOf, recordOf, shownTextOf, textOf } from '../lib/readers';

export interface RecoverySnapshot {
  project_status: string;
  /** The platform's count; absent when it sent none (or no number). */
  task_count?: number;
  /** The status of each task the snapshot lists (by name or in a list); null for one that is no record. */
  tasks: (string | null)[];
}

export type ExecutionRecovery =
  { ok: true; note: string; snapshot: RecoverySnapshot | null } | { ok: false; error: string };

/** A text of the answer as the recovery line shows it, cut for display. */

function readSnapshot(value: unknown): RecoverySnapshot | null {
  if (!isPlainObject(value)) return null;
  const snapshot: RecoverySnapshot = {
    project_status: shownTextOf(value.project_status),
    tasks: Object.values(isPlainObject(value.tasks) ? value.tasks : listOf(value.tasks)).map((task) =>
      isPlainObject(task) ? textOf(task.status) : null,
    ),
  };
  const count = numericOf(value.task_count);
  if (count !== undefined) snapshot.task_count = count;
  return snapshot;
}

/** Never raises: every failure answers {ok: false, error}. */
export async function getExecutionRecovery(pid: string, signal?: AbortSignal): Promise<ExecutionRecovery> {
  const id = pid.trim();
  if (!id) return { ok: false, error: '缺少 pid' };
  try {
    const { ok, status, data } = await fetchApiResult(`/api/v1/vra/execution/${enc(id)}/recovery`, {
      signal,
    });
    const body = recordOf(data);
    if (ok) return { ok: true, note: shownTextOf(body.note), snapshot: readSnapshot(body.snapshot) };
    if (isSuccessStatus(status)) return { ok: false, error: unreadableAnswerText(status) };
    return { ok: false, error: shownTextOf(body.error) || `HTTP ${status}` };
  } catch (error) {
    return { ok: false, error: errorMessage(error) || '网络错误' };
  }
}

/** A task still open: listed with a record whose status says neither done nor failed. */
const isOpenTask = (status: string | null): boolean => {
  if (status === null) return false;
  const lower = status.toLowerCase();
  return !lower.includes('done') && !lower.includes('failed');
};

export function describeRecovery(recovery: ExecutionRecovery | null | undefined): string {
  if (!recovery) return '';
  if (!recovery.ok) return `断线补拉失败：${recovery.error || '原因未知'}（仍按真实产物轮询）`;
  const { snapshot } = recovery;
  if (!snapshot) return recovery.note || '已接单，尚无权威执行快照';
  // The platform sends task_count with every snapshot; without it the tasks present are counted.
  const count = snapshot.task_count ?? snapshot.tasks.length;
  const open = snapshot.tasks.filter(isOpenTask).length;
  return `已按权威快照对齐：项目态 ${snapshot.project_status || '未知'} · 任务 ${count} 个（未完成 ${open}）`;
}
