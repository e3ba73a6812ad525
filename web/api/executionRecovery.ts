// Where a project stands when its event stream is lost: the platform's recovery snapshot and the
// one-line text the implementation page shows for it.
import { enc, errorMessage } from './conventions';
import { fetchApiResult } from './request';

export interface RecoverySnapshot {
  project_status?: string;
  task_count?: number;
  tasks?: Record<string, { status?: string } | null | undefined>;
  [field: string]: unknown;
}

export type ExecutionRecovery =
  | { ok: true; note?: string; snapshot?: RecoverySnapshot; [field: string]: unknown }
  | { ok: false; error: string };

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** Never raises: every failure answers {ok: false, error}. */
export async function getExecutionRecovery(pid: string): Promise<ExecutionRecovery> {
  const id = pid.trim();
  if (!id) return { ok: false, error: '缺少 pid' };
  try {
    const { ok, status, data } = await fetchApiResult<Record<string, unknown>>(
      `/api/v1/vra/execution/${enc(id)}/recovery`,
    );
    if (ok) return { ...data, ok: true };
    return { ok: false, error: text(data.error) || `HTTP ${status}` };
  } catch (error) {
    return { ok: false, error: errorMessage(error) || '网络错误' };
  }
}

const isOpenTask = (task: { status?: string } | null | undefined): boolean => {
  if (!task) return false;
  const status = text(task.status).toLowerCase();
  return !status.includes('done') && !status.includes('failed');
};

export function describeRecovery(recovery: ExecutionRecovery | null | undefined): string {
  if (!recovery) return '';
  if (!recovery.ok) return `断线补拉失败：${recovery.error || '原因未知'}（仍按真实产物轮询）`;
  const { snapshot } = recovery;
  if (!snapshot) return text(recovery.note) || '已接单，尚无权威执行快照';
  const tasks = Object.values(snapshot.tasks ?? {});
  // The platform sends task_count with every snapshot; without it the tasks present are counted.
  const count = typeof snapshot.task_count === 'number' ? snapshot.task_count : tasks.length;
  const open = tasks.filter(isOpenTask).length;
  return `已按权威快照对齐：项目态 ${text(snapshot.project_status) || '未知'} · 任务 ${count} 个（未完成 ${open}）`;
}
