// The requirement workbench: the interview with the AI consultant beside the current stage's panel,
// from the decision card and the plan hand-off through the review gates to the acceptance.
import { useCallback, useState } from 'react';
import type { StandardPathMatch } from '../../api/standardPaths';
import { useTimedToast } from '../../frame/useTimedToast';
import { useApp } from '../../state/AppStore';
import { STAGE_COUNT, WORKFLOW_STAGES } from '../../state/workflow';
import { implementedRecordKey } from '../implement/implementedRecord';
import { readStoredText } from '../implement/storedText';
import { DecisionCardPanel } from './DecisionCardPanel';
import { DemandStageNav } from './DemandStageNav';
import { ExternalIntelCard } from './ExternalIntelCard';
import { InterviewPanel } from './InterviewPanel';
import { StageArtifactView } from './StageArtifactView';
import { StageStepper } from './StageStepper';
import { WorkbenchChat } from './WorkbenchChat';
import { EMPTY_DECISION_CARD, appendCitation, isCardReady, type DecisionCard } from './decisionCard';
import type { DemandStageKey } from './demandStages';
import { generatePlan } from './generatePlan';
import { implementationHint } from './implementationHint';
import { readSessionId } from './interviewSession';
import { useInterviewTurn } from './useInterviewTurn';
import { useStageArtifact } from './useStageArtifact';

export const TOAST_DURATION_MS = 2200;

export interface ClarifyWorkbenchPageProps {
  onGoVisual: () => void;
  onGoImplement: () => void;
  onGoStage: (stage: string) => void;
}

function readImplementationHint(): string {
  const sessionId = readSessionId();
  return implementationHint(sessionId, sessionId ? readStoredText(implementedRecordKey(sessionId)) : null);
}

export function ClarifyWorkbenchPage({ onGoImplement, onGoStage }: ClarifyWorkbenchPageProps) {
  const { chat, stageIndex, cycle, maxStageReached, isDone, addChat, dispatch, setStageIndex } = useApp();
  const { toast, show: showToast } = useTimedToast(TOAST_DURATION_MS);
  const [card, setCard] = useState<DecisionCard>(EMPTY_DECISION_CARD);
  const [, setPathMatches] = useState<StandardPathMatch[]>([]);
  const interview = useInterviewTurn({ stageIndex, addChat, setPathMatches });
  const artifact = useStageArtifact(stageIndex, cycle);

  const stage = WORKFLOW_STAGES[Math.min(stageIndex, STAGE_COUNT - 1)];
  const ready = isCardReady(card);
  const selectDemandStage = useCallback((key: DemandStageKey) => onGoStage(key), [onGoStage]);
  const editCard = useCallback((change: Partial<DecisionCard>) => setCard((c) => ({ ...c, ...change })), []);

  const onGeneratePlan = () =>
    void generatePlan({ chat, addChat, dispatch, showToast, onGoImplement: () => onGoImplement() });

  if (isDone) {
    return (
      <div className="workbench" data-testid="workbench-done">
        <DemandStageNav current="clarify" onSelect={selectDemandStage} />
      </div>
    );
  }

  return (
    <div className="workbench" data-testid="workbench">
      {toast && (
        <div className="wb-toast glass" role="status">
          {toast}
        </div>
      )}
      <DemandStageNav current="clarify" onSelect={selectDemandStage} />
      <StageStepper
        current={stageIndex}
        cycle={cycle}
        maxReached={maxStageReached}
        onSelect={setStageIndex}
      />
      <div className="wb-body">
        <WorkbenchChat
          chat={chat}
          cycle={cycle}
          busy={interview.busy}
          recalled={interview.recalled}
          input={interview.input}
          setInput={interview.setInput}
          onSend={() => void interview.send()}
        />
        <section className="wb-stage glass" data-testid="wb-stage">
          <div className="wb-stage-head">
            <span className="wb-stage-num">{stageIndex + 1}</span>
            <div>
              <div className="wb-stage-title">{stage.label}</div>
              <div className="wb-stage-desc">{stage.desc}</div>
            </div>
          </div>
          <StageArtifactView stageKey={stage.key} artifact={artifact} />
          {stage.key === 'interview' && (
            <>
              <DecisionCardPanel card={card} onChange={editCard} />
              <ExternalIntelCard
                onCite={(item) =>
                  setCard((c) => ({ ...c, success: appendCitation(c.success, item.url, item.excerpt) }))
                }
              />
              <InterviewPanel
                turns={interview.turns}
                ready={ready}
                hint={readImplementationHint()}
                onGeneratePlan={onGeneratePlan}
              />
            </>
          )}
        </section>
      </div>
    </div>
  );
}
