import { useCallback, useEffect, useRef, useState } from 'react';
import type { StreamStatus } from '../../api/eventStream';
import { markWorkspaceImplemented } from '../../api/workspace';
import {
  getProjectFile,
  previewBrainGoal,
  proposeBrainExperience,
  submitBrainGoal,
  type GoalPreview,
} from '../../api/zaqProject';
import { normalizeActiveDemand, saveActiveDemand } from '../handover/activeDemand';
import { requirementTitle } from './demandTitle';
import { buildImplementedRecord, implementedRecordKey } from '../handover/implementedRecord';
import { advanceSteps, initSteps, type ImplementStep, type StepEvent } from './implementSteps';
import { writeStoredText } from '../../api/storedText';
import type { ImplementForm } from './useImplementForm';
import { useProjectArtifacts } from './useProjectArtifacts';
import { useLoadedFor } from '../../kit/useLoadedFor';

export type ImplementPhase = 'idle' | 'previewing' | 'preview_ready' | 'running' | 'review';

const EXPERIENCE_ACTION = '经受控代理提交主脑 ZAQ 组队实现；产物经人审核验后复用此做法';
/** A submission the platform accepted without naming its project: it cannot be followed from here. */
export const SUBMITTED_WITHOUT_PID = '实现已提交，但平台应答里没有项目编号，无法在此跟踪执行；请勿重复提交。';

function storeQuietly(key: string, value: string) {
  if (!key) return;
  try {
    writeStoredText(key, value);
  } catch {
    // A lost hand-over record is not reported.
  }
}

/** The blueprint, submission and follow-up of one requirement on the implementation page. */
export function useImplementRun(form: ImplementForm) {
  const [phase, setPhase] = useState<ImplementPhase>('idle');
  const [error, setError] = useState('');
  const [notice, setNotice] = useState('');
  const [preview, setPreview] = useState<GoalPreview | null>(null);
  const [blueprint, setBlueprint] = useState<GoalPreview | null>(null);
  const [projectId, setProjectId] = useState('');
  const [steps, setSteps] = useState<ImplementStep[]>([]);
  const [marks, setMarks] = useState<boolean[]>([]);
  const [connection, setConnection] = useState<StreamStatus>('connecting');
  const [recoveryNote, setRecoveryNote] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [autoJump, setAutoJump] = useState(false);
  const [proposed, setProposed] = useState(false);
  // A new record at every click: the file read again shows its reading, not its text of before.
  const [openedFile, setOpenedFile] = useState<{ path: string } | null>(null);
  const fileText = useLoadedFor<{ path: string } | null, string>(openedFile);
  const beginFileRead = fileText.begin;
  const busy = useRef({ previewing: false, submitting: false });

  const advance = useCallback((event: StepEvent) => setSteps((current) => advanceSteps(current, event)), []);
  const clearError = useCallback(() => setError(''), []);
  const artifacts = useProjectArtifacts(advance, clearError);
  const { reset } = artifacts;

  const saveDemand = useCallback(
    (pid: string) =>
      saveActiveDemand(
        normalizeActiveDemand({
          demandId: form.demandId,
          sessionId: form.sessionId.trim(),
          pid,
          goal: form.goal.trim(),
          title: requirementTitle(form.demandTitle, form.goal),
        }),
      ),
    [form.demandId, form.sessionId, form.goal, form.demandTitle],
  );

  const previewBlueprint = async () => {
    if (busy.current.previewing || busy.current.submitting) return;
    setError('');
    setNotice('');
    reset('');
    setProjectId('');
    setProposed(false);
    setPreview(null);
    setBlueprint(null);
    setSteps([]);
    setMarks([]);
    setConnection('connecting');
    setOpenedFile(null);
    if (!form.goal.trim()) {
      setError('请先描述要实现的需求');
      return;
    }
    busy.current.previewing = true;
    setPhase('previewing');
    setRecoveryNote('');
    const answer = await previewBrainGoal(
      form.sessionId.trim(),
      form.goal.trim(),
      form.maxTasks,
      form.engineHint,
    );
    busy.current.previewing = false;
    if (!answer.ok) {
      setPhase('idle');
      setError(answer.reason || '预览失败');
      return;
    }
    setPreview(answer);
    setBlueprint(answer);
    setPhase('preview_ready');
  };

  const submitBlueprint = async () => {
    if (busy.current.submitting) return;
    setError('');
    setNotice('');
    if (preview && preview.submittable === false) {
      setError('该品类引擎尚未接入提交链，暂不可提交');
      return;
    }
    busy.current.submitting = true;
    setSubmitting(true);
    const sessionId = form.sessionId.trim();
    const answer = await submitBrainGoal(
      sessionId,
      form.goal.trim(),
      form.maxTasks,
      preview?.engine || form.engineHint,
    );
    busy.current.submitting = false;
    setSubmitting(false);
    const pid = answer.ok ? answer.pid : '';
    if (answer.ok && !pid) {
      // Accepted all the same: the blueprint closes so that it is not submitted twice.
      cancelBlueprint();
      setNotice(SUBMITTED_WITHOUT_PID);
      return;
    }
    if (!pid) {
      setError(answer.reason || '提交失败');
      return;
    }
    reset(pid);
    setBlueprint(preview);
    setSteps(initSteps(preview?.steps, true));
    setMarks((preview?.acceptance ?? []).map(() => false));
    setConnection('connecting');
    setRecoveryNote('');
    setProjectId(pid);
    setPreview(null);
    setPhase('running');
    saveDemand(pid);
    setAutoJump(true);
    if (sessionId) {
      storeQuietly(implementedRecordKey(sessionId), pid);
      markWorkspaceImplemented(sessionId, pid).catch(() => undefined);
    }
  };

  const cancelBlueprint = () => {
    setPreview(null);
    setBlueprint(null);
    setSteps([]);
    setMarks([]);
    setPhase('idle');
    setError('');
  };

  const acceptByHuman = () => {
    setMarks((blueprint?.acceptance ?? []).map(() => true));
    setPhase('review');
  };

  // The preview shows the file clicked last, and its text only: until that arrives it says it is
  // reading, and a slower answer for an earlier click is dropped.
  const openFile = async (path: string) => {
    const file = { path };
    setOpenedFile(file);
    setError('');
    const { signal, keep } = beginFileRead(file);
    const answer = await getProjectFile(projectId, path, signal);
    keep(answer.ok ? answer.content : answer.reason || '读取失败');
  };

  const proposeExperience = async () => {
    setError('');
    const criteria = (artifacts.report?.checks ?? []).map((check) => check.criterion);
    const situation = `需求「${form.goal.slice(0, 80)}」由 ZAQ 实现，验收判据：${criteria.join('、') || '见报告'}`;
    const answer = await proposeBrainExperience(projectId, situation, EXPERIENCE_ACTION);
    if (!answer.ok) setError(answer.reason || '候选生成失败');
    else setProposed(true);
  };

  // The implemented record follows the latest passing report while a project is shown.
  const { report, files } = artifacts;
  useEffect(() => {
    if (report?.pass !== true || !projectId) return;
    storeQuietly(implementedRecordKey(form.sessionId), buildImplementedRecord(projectId, files?.files ?? []));
  }, [report, files, projectId, form.sessionId]);

  return {
    phase,
    setPhase,
    error,
    notice,
    preview,
    blueprint,
    projectId,
    steps,
    marks,
    connection,
    setConnection,
    recoveryNote,
    setRecoveryNote,
    submitting,
    autoJump,
    setAutoJump,
    proposed,
    openPath: openedFile?.path ?? '',
    openContent: fileText.value,
    advance,
    artifacts,
    saveDemand,
    previewBlueprint,
    submitBlueprint,
    cancelBlueprint,
    acceptByHuman,
    openFile,
    proposeExperience,
  };
}
