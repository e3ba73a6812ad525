import { useCallback, useEffect, useMemo, useState } from 'react';
import { flushSync } from 'react-dom';
import { advanceTaskExecution, listTaskExecutions, type TaskExecution } from '../../api/tasks';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import { uniqueKeys } from '../../lib/rowKeys';
import { ProgressBar } from '../../kit/ProgressBar';
import { WindowedList } from '../../kit/WindowedList';
import { ADVANCE_FAILED, advanceTargetOf, applyAdvance } from './taskAdvance';
import {
  TASK_STATUSES,
  TASK_STATUS_META,
  countsByStatus,
  taskStatusOf,
  type TaskBoardCard,
  type TaskStatus,
} from './taskBoardCard';
import { TaskDrawer } from './TaskDrawer';
import { TaskListRow, TASK_ROW_HEIGHT, taskCardOf } from './TaskListRow';
import { readSessionId } from './visualInputs';

type Filter = 'all' | TaskStatus;
const FILTERS: readonly Filter[] = ['all', ...TASK_STATUSES];

/** The session's task executions with their acceptance criteria; advances apply once confirmed. */
export function TaskListPage() {
  const [tasks, setTasks] = useState<TaskExecution[]>([]);
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);
  const [msg, setMsg] = useState('');
  const [filter, setFilter] = useState<Filter>('all');
  const [selectedTask, setSelectedTask] = useState<TaskBoardCard | null>(null);

  useEffect(() => {
    // Leaving the page cancels the request; an answer that arrives all the same is dropped.
    const leaving = new AbortController();
    void listTaskExecutions(readSessionId(), leaving.signal).then((answer) => {
      if (leaving.signal.aborted) return;
      // Drawn in the task that read the answer, before the browser draws another frame of the
      // loading line: a long list is not left waiting behind a frame it does not need.
      flushSync(() => {
        setTasks(answer.items);
        setFailed(answer.failed === true);
        setLoading(false);
      });
    });
    return () => leaving.abort();
  }, []);

  // Only the row that was advanced changes: several tasks may share a key.
  const advance = useCallback(async (task: TaskExecution) => {
    setMsg('');
    const target = advanceTargetOf(taskCardOf(task));
    if (!target) return;
    const { ok } = await advanceTaskExecution(task.task_key, target);
    if (ok !== true) {
      setMsg(ADVANCE_FAILED);
      return;
    }
    setTasks((all) => all.map((t) => (t === task ? applyAdvance(t, target) : t)));
  }, []);
  const renderRow = useCallback(
    (task: TaskExecution) => <TaskListRow record={task} onOpen={setSelectedTask} onAdvance={advance} />,
    [advance],
  );

  const counts = useMemo(() => countsByStatus(tasks), [tasks]);
  const done = counts.done;
  // Before the first answer, and after a failed load, the overall progress is not known: no 0/0.
  const overallUnknown = loading || failed;
  const percent = overallUnknown ? undefined : tasks.length ? Math.round((done / tasks.length) * 100) : 0;
  const shown = useMemo(
    () => (filter === 'all' ? tasks : tasks.filter((task) => taskStatusOf(task) === filter)),
    [tasks, filter],
  );
  const rowKeys = useMemo(() => uniqueKeys(shown.map((task) => task.task_key)), [shown]);
  const rowKey = useCallback((_task: TaskExecution, index: number) => rowKeys[index], [rowKeys]);
  // Figures of a list that could not be loaded are unknown, not zero.
  const figure = (count: number) => (failed ? FIGURE_UNAVAILABLE : count);

  return (
    <div className="tasks">
      <div className="tk-head">
        <div>
          <h2>ZAQ 任务</h2>
          <div className="dim">由需求方案自动拆解 · 每条任务绑定可判定的验收标准</div>
        </div>
        <div className="tk-overall">
          <span>整体完成度</span>
          <ProgressBar className="tk-overall-bar" progress={percent} />
          <b>{overallUnknown ? FIGURE_UNAVAILABLE : `${done}/${tasks.length}`}</b>
        </div>
      </div>
      {loading && (
        <div className="row gap-s">
          <span className="spinner" />
          正在加载任务清单…
        </div>
      )}
      {msg && <div className="tk-msg">{msg}</div>}
      {!loading && (
        <>
          <div className="tk-filters">
            {FILTERS.map((key) => (
              <button
                key={key}
                type="button"
                className={key === filter ? 'tk-filter on' : 'tk-filter'}
                onClick={() => setFilter(key)}
              >
                {key === 'all' ? '全部' : TASK_STATUS_META[key].label}
                <span className="dim">{figure(key === 'all' ? tasks.length : counts[key])}</span>
              </button>
            ))}
          </div>
          <div className="tk-table glass">
            <div className="tk-tr tk-th">
              <span>任务</span>
              <span>负责人 / Agent</span>
              <span>优先级</span>
              <span>状态</span>
              <span>进度</span>
              <span />
            </div>
            {shown.length === 0 && (
              <div className="tk-empty">
                <Icons.List size={28} />
                该状态下暂无任务
                <LoadFailedLine failed={failed} />
              </div>
            )}
            <WindowedList items={shown} itemKey={rowKey} rowHeight={TASK_ROW_HEIGHT} renderItem={renderRow} />
          </div>
        </>
      )}
      {selectedTask && <TaskDrawer task={selectedTask} onClose={() => setSelectedTask(null)} />}
    </div>
  );
}
