// The execute and acceptance stages' data: the session's task executions, their summary, the token
// usage and each task's execution reference; submitting one task; finishing the verification.
import { useCallback, useEffect, useRef, useState } from 'react';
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

export type ArtifactRefs = Record<string, ArtifactRef>;

/** The references the platform holds for the tasks; tasks without one are left out. */
async function lookUpRefs(tasks: readonly TaskExecution[]): Promise<[string, ArtifactRef][]> {
  const found = await Promise.all(
    tasks.map(async (task): Promise<[string, ArtifactRef] | null> => {
      try {
        const answer = await getExecutionArtifact(task.task_key);
        return answer?.ok && answer.artifact_ref ? [task.task_key, answer.artifact_ref] : null;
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

export function useExecuteStage({ card, showToast }: ExecuteStageOptions) {
  const { stageIndex, cycle, dispatch } = useApp();
  const [tasks, setTasks] = useState<TaskExecution[]>([]);
  const [summary, setSummary] = useState<TaskExecutionSummary | null>(null);
  const [usage, setUsage] = useState<LlmUsage | null>(null);
  const [refs, setRefs] = useState<ArtifactRefs>({});
  const [submittingKey, setSubmittingKey] = useState('');
  // Tasks whose submission is under way; a task is never handed to the engine twice at once.
  const inFlight = useRef(new Set<string>());

  useEffect(() => {
    if (stageIndex !== EXECUTE_STAGE_INDEX && stageIndex !== ACCEPT_STAGE_INDEX) return;
    let current = true;
    const sessionId = readSessionId();
    (async () => {
      const [list, figures, spent] = await Promise.all([
        listTaskExecutions(sessionId),
        getTaskExecutionSummary(sessionId),
        getLlmUsage(sessionId),
      ]);
      if (!current) return;
      const items = Array.isArray(list?.items) ? list.items : [];
      setTasks(items);
      // A failed read is shown as missing (the task count, "暂无用量数据"), never as real zeros.
      setSummary(figures.ok === false ? null : figures);
      setUsage(spent.ok === false ? null : spent);
      const found = await lookUpRefs(items);
      if (current && found.length > 0) setRefs(Object.fromEntries(found));
    })();
    return () => {
      current = false;
    };
  }, [stageIndex, cycle]);

  const submit = useCallback(
    async (task: TaskExecution) => {
      const key = task.task_key;
      if (inFlight.current.has(key)) return;
      inFlight.current.add(key);
      setSubmittingKey(key);
      try {
        const answer = await submitExecution({
          session_id: readSessionId(),
          task_key: key,
          goal: executionGoalText(task, card),
        });
        const ref = answer?.ok ? answer.artifact_ref : undefined;
        if (ref) {
          setRefs((known) => ({ ...known, [key]: ref }));
          showToast(`已提交真实引擎 · 项目 ${ref.pid}（产物须人审确认）`);
        } else {
          showToast(`提交未成功：${answer?.reason || '未知原因'}`);
        }
      } catch (error) {
        showToast(`提交失败：${errorMessage(error)}`);
      } finally {
        inFlight.current.delete(key);
        setSubmittingKey('');
      }
    },
    [card, showToast],
  );

  const finishVerification = useCallback(() => {
    const result = dispatch('VERIFY_DONE');
    if (result.accepted) showToast(result.reason);
  }, [dispatch, showToast]);

  return { tasks, summary, usage, refs, submittingKey, submit, finishVerification };
}

export type ExecuteStage = ReturnType<typeof useExecuteStage>;
