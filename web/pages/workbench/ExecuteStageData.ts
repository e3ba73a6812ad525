// The execute and acceptance stages' data: the session's task executions, their summary, the token
// usage and each task's execution reference; submitting one task; finishing the verification.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { errorMessage } from '../../api/conventions';
import { getExecutionArtifact, submitExecution, type ArtifactRef } from '../../api/execution';
import {
  getTaskExecutionSummary,
  listTaskExecutions,
  type TaskExecution,
  type TaskExecutionSummary,
} from '../../api/tasks';
import { getLlmUsage, type LlmUsage } from '../../api/usage';
import { useApp } from '../../state/AppStore';
import type { DecisionCard } from './decisionCard';
import { executionGoalText } from './ExecuteStageGoal';
import { readSessionId } from './interviewSession';

const EXECUTE_STAGE_INDEX = 4;
const ACCEPT_STAGE_INDEX = 5;

/** The execution reference of each task key that has one. */
export type ArtifactRefs = ReadonlyMap<string, ArtifactRef>;

/** Which of the stage's three loads failed: their figures are unknown, not zero. */
export interface ExecuteLoadFailures {
  tasks: boolean;
  summary: boolean;
  usage: boolean;
}

export const NO_FAILURES: ExecuteLoadFailures = { tasks: false, summary: false, usage: false };

/** The references the platform holds for the tasks; tasks without a key or a reference are left out. */
async function lookUpRefs(
  tasks: readonly TaskExecution[],
  signal: AbortSignal,
): Promise<[string, ArtifactRef][]> {
  const found = await Promise.all(
    tasks.map(async ({ task_key: key }): Promise<[string, ArtifactRef] | null> => {
      if (!key) return null;
      try {
        const answer = await getExecutionArtifact(key, signal);
        return answer.ok && answer.artifact_ref ? [key, answer.artifact_ref] : null;
      } catch {
        return null;
      }
    }),
  );
  return found.filter((entry): entry is [string, ArtifactRef] => entry !== null);
}

interface ExecuteStageOptions {
  card: DecisionCard;
  showToast: (text: string) => void;
}

/** What one load of the stage answered, under the project, stage and cycle it was made for. */
interface StageAnswer {
  key: string;
  tasks: TaskExecution[];
  summary: TaskExecutionSummary | null;
  usage: LlmUsage | null;
  failed: ExecuteLoadFailures;
}

/** The task references known for one project. */
interface ProjectRefs {
  project: number;
  refs: ArtifactRefs;
}

const NO_TASKS: TaskExecution[] = [];
const NO_REFS: ArtifactRefs = new Map();

export function useExecuteStage({ card, showToast }: ExecuteStageOptions) {
  const { project, stageIndex, cycle, dispatch } = useApp();
  const [answer, setAnswer] = useState<StageAnswer | null>(null);
  const [known, setKnown] = useState<ProjectRefs>({ project, refs: NO_REFS });
  const [submittingKey, setSubmittingKey] = useState('');
  // Tasks whose submission is under way; a task is never handed to the engine twice at once.
  const inFlight = useRef(new Set<string>());
  // The project on show, for submissions answered after "开启新项目".
  const currentProject = useRef(project);
  useLayoutEffect(() => {
    currentProject.current = project;
  }, [project]);

  const loadingStage = stageIndex === EXECUTE_STAGE_INDEX || stageIndex === ACCEPT_STAGE_INDEX;
  const loadKey = loadingStage ? `${project}/${stageIndex}/${cycle}` : '';
  // Only the answer for the project, stage and cycle on show counts: after "核验完成" the figures of
  // the execute stage are not the acceptance's, and after "开启新项目" nothing of the old project is
  // the new one's, though its cycles count from 1 again. Until that answer comes the stage is
  // loading: its lists are not known to be empty nor its figures zero.
  const shown = answer?.key === loadKey ? answer : null;
  const loading = loadingStage && !shown;
  const refs = known.project === project ? known.refs : NO_REFS;

  useEffect(() => {
    if (!loadKey) return;
    // cancelled, its requests with it, when the stage, project or cycle changes or the page goes
    const load = new AbortController();
    const { signal } = load;
    const sessionId = readSessionId();
    (async () => {
      const [list, figures, spent] = await Promise.all([
        listTaskExecutions(sessionId, signal),
        getTaskExecutionSummary(sessionId, signal),
        getLlmUsage(sessionId, signal),
      ]);
      if (signal.aborted) return;
      const { items } = list;
      setAnswer({
        key: loadKey,
        tasks: items,
        // A failed read is shown as missing (a dash, "暂无用量数据"), never as real zeros.
        summary: figures.ok === false ? null : figures,
        usage: spent.ok === false ? null : spent,
        failed: { tasks: list.failed === true, summary: figures.ok === false, usage: spent.ok === false },
      });
      const found = await lookUpRefs(items, signal);
      if (!signal.aborted && found.length > 0) setKnown({ project, refs: new Map(found) });
    })();
    return () => load.abort();
    // Each stage reloads the figures: the acceptance shows them as they are once verified.
  }, [loadKey, project]);

  const submit = useCallback(
    async (task: TaskExecution) => {
      const key = task.task_key;
      if (!key || inFlight.current.has(key)) return;
      inFlight.current.add(key);
      setSubmittingKey(key);
      // An answer for a project no longer on show is dropped, its reference and its toast alike.
      const isCurrent = () => currentProject.current === project;
      try {
        const answer = await submitExecution({
          session_id: readSessionId(),
          task_key: key,
          goal: executionGoalText(task, card),
        });
        if (!isCurrent()) return;
        const ref = answer.ok ? answer.artifact_ref : undefined;
        if (ref) {
          setKnown((before) => ({
            project,
            refs: new Map(before.project === project ? before.refs : NO_REFS).set(key, ref),
          }));
          showToast(`已提交真实引擎 · 项目 ${ref.pid}（产物须人审确认）`);
        } else {
          showToast(`提交未成功：${answer.reason || (answer.ok ? '平台未返回项目编号' : '未知原因')}`);
        }
      } catch (error) {
        if (isCurrent()) showToast(`提交失败：${errorMessage(error)}`);
      } finally {
        inFlight.current.delete(key);
        setSubmittingKey('');
      }
    },
    [card, project, showToast],
  );

  const finishVerification = useCallback(() => {
    const result = dispatch('VERIFY_DONE');
    if (result.accepted) showToast(result.reason);
  }, [dispatch, showToast]);

  return {
    tasks: shown?.tasks ?? NO_TASKS,
    summary: shown?.summary ?? null,
    usage: shown?.usage ?? null,
    failed: shown?.failed ?? NO_FAILURES,
    loading,
    refs,
    submittingKey,
    submit,
    finishVerification,
  };
}

export type ExecuteStage = ReturnType<typeof useExecuteStage>;
