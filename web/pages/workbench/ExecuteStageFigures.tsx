import { useMemo, type ReactNode } from 'react';
import type { TaskExecution, TaskExecutionSummary } from '../../api/tasks';
import type { LlmUsage } from '../../api/usage';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { ProgressBar } from '../../kit/ProgressBar';
import { yuanText } from '../../lib/figureText';
import { figureOf, ownEntry } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';
import type { ExecuteLoadFailures } from './ExecuteStageData';
import { messageText } from './shortTexts';
import { nameText } from '../../lib/cutText';
import { clamp } from '../../lib/clamp';

export interface ExecuteStageFiguresProps {
  stageKey: 'execute' | 'accept';
  tasks: readonly TaskExecution[];
  summary: TaskExecutionSummary | null;
  usage: LlmUsage | null;
  failed: ExecuteLoadFailures;
  /** The stage's loads have not answered yet: its figures are unknown and its lists not known to be empty. */
  loading: boolean;
}

const STATUS_ICONS: Record<string, typeof Icons.Check> = {
  done: Icons.Check,
  doing: Icons.Play,
  review: Icons.Alert,
};

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="art-sec">
      <b>{title}</b>
      {children}
    </div>
  );
}

function UsageSection({
  usage,
  failed,
  loading,
}: {
  usage: LlmUsage | null;
  failed: boolean;
  loading: boolean;
}) {
  return (
    <Section title="Token 成本（估算）">
      <div className="dim">
        {usage
          ? `累计 ${figureOf(usage.total_tokens)} tokens · 估算 ${yuanText(figureOf(usage.total_est_cost_cny))}`
          : loading
            ? STILL_LOADING_TEXT
            : '暂无用量数据（估算）'}
      </div>
      <LoadFailedLine failed={!usage && failed} />
    </Section>
  );
}

/** The figures' texts: a figure not known (its load failed or has not answered) is the dash, with no unit. */
function figureTexts(unavailable: boolean) {
  return {
    count: (value: number) => (unavailable ? FIGURE_UNAVAILABLE : String(value)),
    percent: (value: number) => (unavailable ? FIGURE_UNAVAILABLE : `${value}%`),
  };
}

function ExecuteProgress({
  tasks,
  summary,
  usage,
  failed,
  loading,
}: Omit<ExecuteStageFiguresProps, 'stageKey'>) {
  const progress = clamp(figureOf(summary?.avg_progress), 0, 100);
  const unknown = !summary && (failed.summary || loading);
  const shown = figureTexts(unknown);
  const done = shown.count(figureOf(summary?.by_status?.done));
  // Without a summary the tasks are counted, unless their list failed as well or has not answered yet.
  const total = summary ? figureOf(summary.total) : figureTexts(failed.tasks || loading).count(tasks.length);
  const keys = useMemo(() => uniqueKeys(tasks.map((task) => task.task_key)), [tasks]);
  return (
    <div className="artifact-doc" data-testid="execute-figures">
      <h3>执行与核验进度</h3>
      <ProgressBar className="wb-progress" progress={unknown ? undefined : progress} />
      <Section title="执行进度">
        <div className="dim">{`平均完成度 ${shown.percent(progress)} · 已完成 ${done}/${total} · 可核验 ${shown.count(figureOf(summary?.verifiable_count))}`}</div>
      </Section>
      <Section title="核验结果">
        {tasks.length === 0 && loading ? (
          <div className="dim">{STILL_LOADING_TEXT}</div>
        ) : tasks.length === 0 ? (
          <>
            <div className="dim">暂无执行记录</div>
            <LoadFailedLine failed={failed.tasks} />
          </>
        ) : (
          <ul>
            {tasks.map((task, index) => {
              const StatusIcon = ownEntry(STATUS_ICONS, task.status) ?? Icons.Clock;
              return (
                <li key={keys[index]} className="wrap-any">
                  <StatusIcon size={13} /> {`${nameText(task.title)} · ${task.progress}%`}
                  {task.evidence ? ` · ${messageText(task.evidence)}` : ''}
                </li>
              );
            })}
          </ul>
        )}
      </Section>
      <UsageSection usage={usage} failed={failed.usage} loading={loading} />
    </div>
  );
}

function AcceptanceChecklist({
  summary,
  usage,
  failed,
  loading,
}: Omit<ExecuteStageFiguresProps, 'stageKey' | 'tasks'>) {
  const rate = clamp(Math.round(figureOf(summary?.done_rate) * 100), 0, 100);
  const unknown = !summary && (failed.summary || loading);
  const shown = figureTexts(unknown);
  const done = shown.count(figureOf(summary?.by_status?.done));
  const total = shown.count(figureOf(summary?.total));
  return (
    <div className="artifact-doc" data-testid="accept-figures">
      <h3>人工验收清单</h3>
      <ProgressBar className="wb-progress" progress={unknown ? undefined : rate} />
      <Section title="验收说明">
        <div>
          如发现问题，请填写审核意见并点「退回修改」，流程将回到需求访谈重新走一遍，直到您确认全部完工。
        </div>
      </Section>
      <Section title="交付物核对">
        <div className="dim">{`任务完成度 ${done}/${total}（${shown.percent(rate)}）`}</div>
        <ul>
          <li>
            <Icons.Check size={13} /> 需求方案 / 解决方案 / 任务清单
          </li>
          <li>
            <Icons.Check size={13} /> 执行可视化页面
          </li>
          <li>
            <Icons.Check size={13} /> {`已完成任务与验收标准 ${done}/${total}`}
          </li>
        </ul>
      </Section>
      <UsageSection usage={usage} failed={failed.usage} loading={loading} />
    </div>
  );
}

/** The execution figures shown as the stage content of the execute and acceptance stages. */
export function ExecuteStageFigures({ stageKey, ...figures }: ExecuteStageFiguresProps) {
  return stageKey === 'execute' ? <ExecuteProgress {...figures} /> : <AcceptanceChecklist {...figures} />;
}
