import { useMemo } from 'react';
import type { TaskExecution } from '../../api/tasks';
import { Icons } from '../../kit/Icons';
import { LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import type { ArtifactRefs } from './ExecuteStageData';
import { nameText } from '../../lib/cutText';

export interface ExecuteStagePanelProps {
  tasks: readonly TaskExecution[];
  /** The task list could not be loaded: the empty list says so. */
  loadFailed: boolean;
  /** The list has not answered yet: it is not known to be empty. */
  loading: boolean;
  refs: ArtifactRefs;
  submittingKey: string;
  onSubmit: (task: TaskExecution) => void;
  onFinish: () => void;
  onGoVisual: () => void;
}

const NO_KEY_TITLE = '该任务缺少任务编号，无法提交';

/** The execute stage's tasks, each submittable to the real engine, and "核验完成". */
export function ExecuteStagePanel({
  tasks,
  loadFailed,
  loading,
  refs,
  submittingKey,
  onSubmit,
  onFinish,
  onGoVisual,
}: ExecuteStagePanelProps) {
  const keys = useMemo(() => uniqueKeys(tasks.map((task) => task.task_key)), [tasks]);
  return (
    <section className="wb-ongoing col">
      <div className="row gap-m">
        <div className="spacer">
          <b>提交任务给真实实现引擎</b>
          <div className="dim">经 VRA 受控代理提交云端主脑 ZAQ；产物须人审确认，系统不自动验收。</div>
        </div>
        <button type="button" className="btn btn-sm" onClick={onGoVisual}>
          查看可视化 <Icons.Arrow size={14} />
        </button>
      </div>
      <div className="wb-exec-tasks" data-testid="execution-bridge">
        {tasks.length === 0 && loading ? (
          <div className="dim">{STILL_LOADING_TEXT}</div>
        ) : tasks.length === 0 ? (
          <>
            <div className="dim">暂无任务（请先在「实现」页提交目标生成任务）。</div>
            <LoadFailedLine failed={loadFailed} />
          </>
        ) : (
          tasks.map((task, index) => {
            const key = task.task_key;
            const ref = key ? refs.get(key) : undefined;
            const heading = `${key} · ${task.status}`;
            return (
              <div className="wb-exec-task" key={keys[index]} data-task={key}>
                <b className="wrap-any" title={task.title}>
                  {nameText(task.title)}
                </b>
                <div className="dim wrap-any" title={heading}>
                  {nameText(heading)}
                </div>
                {ref ? (
                  <div className="wb-exec-ref">
                    <span className="dim wrap-any" title={ref.engine}>
                      引擎 {nameText(ref.engine)}
                    </span>
                    <code className="wrap-any" title={ref.pid}>
                      {nameText(ref.pid)}
                    </code>
                    <span className="dim wrap-any" title={ref.submitted_at}>
                      提交于 {nameText(ref.submitted_at)}
                    </span>
                    <b>待人工验收</b>
                  </div>
                ) : (
                  <div>
                    <button
                      type="button"
                      className="btn btn-sm"
                      disabled={!key || submittingKey === key}
                      title={key ? undefined : NO_KEY_TITLE}
                      onClick={() => onSubmit(task)}
                    >
                      {key && submittingKey === key ? '提交中…' : '提交真实实现'}
                    </button>
                  </div>
                )}
              </div>
            );
          })
        )}
      </div>
      <div className="wb-actions">
        <button
          type="button"
          className="btn btn-sm btn-primary"
          title="由您判断产物是否验收通过；提交实现≠验收，仍须人审"
          onClick={onFinish}
        >
          核验完成 <Icons.Check size={14} />
        </button>
      </div>
    </section>
  );
}
