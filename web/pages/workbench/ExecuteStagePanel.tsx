import type { TaskExecution } from '../../api/tasks';
import { Icons } from '../../frame/Icons';
import type { ArtifactRefs } from './ExecuteStageData';

export interface ExecuteStagePanelProps {
  tasks: readonly TaskExecution[];
  refs: ArtifactRefs;
  submittingKey: string;
  onSubmit: (task: TaskExecution) => void;
  onFinish: () => void;
  onGoVisual: () => void;
}

/** The execute stage's tasks, each submittable to the real engine, and "核验完成". */
export function ExecuteStagePanel({
  tasks,
  refs,
  submittingKey,
  onSubmit,
  onFinish,
  onGoVisual,
}: ExecuteStagePanelProps) {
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
        {tasks.length === 0 ? (
          <div className="dim">暂无任务（请先在「实现」页提交目标生成任务）。</div>
        ) : (
          tasks.map((task) => {
            const ref = refs[task.task_key];
            const submitting = submittingKey === task.task_key;
            return (
              <div className="wb-exec-task" key={task.task_key} data-task={task.task_key}>
                <b>{task.title}</b>
                <div className="dim">{`${task.task_key} · ${task.status}`}</div>
                {ref ? (
                  <div className="wb-exec-ref">
                    <span className="dim">引擎 {ref.engine}</span>
                    <code>{ref.pid}</code>
                    <span className="dim">提交于 {ref.submitted_at}</span>
                    <b>待人工验收</b>
                  </div>
                ) : (
                  <div>
                    <button
                      type="button"
                      className="btn btn-sm"
                      disabled={submitting}
                      onClick={() => onSubmit(task)}
                    >
                      {submitting ? '提交中…' : '提交真实实现'}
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
