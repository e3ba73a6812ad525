// The decisions of a review gate: approve or send back, each reported to the platform for the
// document gates before the store records it.
import { useCallback, useRef, useState } from 'react';
import { errorMessage } from '../../api/conventions';
import { postArtifactDecision, type ArtifactDecision } from '../../api/interview';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { useApp } from '../../state/AppStore';
import { WORKFLOW_STAGES, type Workflow } from '../../state/workflow';
import { archiveCurrentLoop } from './AcceptanceLoopArchive';
import type { DecisionCard } from './decisionCard';
import { ensureInterviewSession } from './interviewSession';
import { proposeStageMemory } from './ReviewGateDecision';
import { ARTIFACT_KIND_BY_STAGE } from './stageArtifacts';

const ACCEPT_STAGE_INDEX = 5;
const DEFAULT_APPROVAL = '同意';
/** Behind the decision's toast when the platform answered the report without recording it. */
export const UNRECORDED_NOTICE = '（平台未记录本次审核决定）';

interface ReviewGateOptions {
  /** The page's decision card, for the loop archive of the final acceptance. */
  card: DecisionCard;
  showToast: (text: string) => void;
  /** After an accepted send-back: the page starts counting its turns again. */
  onRejected: () => void;
}

type GateDecision = 'approve' | 'reject';

export function useReviewGate({ card, showToast, onRejected }: ReviewGateOptions) {
  const { wf, chat, addChat, dispatch } = useApp();
  const [comment, setCommentText] = useState('');
  const [warning, setWarning] = useState(false);
  // The workflow the last applied decision was taken on. A click handled before the page shows
  // the decision's result still sees that workflow and must not decide the next gate with it.
  const decidedOn = useRef<Workflow | null>(null);

  const setComment = useCallback((text: string) => {
    setCommentText(text);
    setWarning(false);
  }, []);

  /**
   * Reports a document gate's decision: whether the platform recorded it (a gate without a document
   * has nothing to record), or null, after the toast, when the report failed and the decision stops.
   */
  const report = async (decision: ArtifactDecision, reason: string): Promise<boolean | null> => {
    const kind = ARTIFACT_KIND_BY_STAGE[wf.stageIndex];
    if (!kind) return true;
    try {
      return (await postArtifactDecision(await ensureInterviewSession(addChat), kind, decision, reason)).ok;
    } catch (error) {
      showToast(`审核上报失败：${errorMessage(error)}`);
      return null;
    }
  };

  // An answer that did not record the decision does not stop it, but it is not passed over in silence.
  const decidedText = (reason: string, recorded: boolean) => (recorded ? reason : reason + UNRECORDED_NOTICE);

  const approve = async () => {
    const text = comment || DEFAULT_APPROVAL;
    const recorded = await report('accept', text);
    if (recorded === null) return;
    const before = wf;
    const result = dispatch('ACCEPT', { comment: text });
    if (!result.accepted) {
      showToast(result.reason);
      return;
    }
    decidedOn.current = before;
    proposeStageMemory(WORKFLOW_STAGES[before.stageIndex].label, text, chat);
    setComment('');
    showToast(decidedText(result.reason, recorded));
    // The workflow as it stood before the final review; the archive payload completes it.
    if (before.stageIndex === ACCEPT_STAGE_INDEX) archiveCurrentLoop({ workflow: before, chat, card });
  };

  const reject = async () => {
    if (!comment.trim()) {
      setWarning(true);
      return;
    }
    const recorded = await report('reject', comment);
    if (recorded === null) return;
    const before = wf;
    const result = dispatch('REJECT', { comment });
    if (!result.accepted) {
      showToast(result.reason);
      return;
    }
    decidedOn.current = before;
    setComment('');
    onRejected();
    showToast(decidedText(result.reason, recorded));
  };

  // One decision at a time across both buttons: a double click reports once and passes one gate.
  const { run, busy } = useSingleFlight(async (decision: GateDecision) => {
    if (decidedOn.current === wf) return;
    await (decision === 'approve' ? approve() : reject());
  });

  return {
    comment,
    setComment,
    warning,
    busy,
    approve: () => void run('approve'),
    reject: () => void run('reject'),
  };
}

export type ReviewGate = ReturnType<typeof useReviewGate>;
