// The requirement workbench: the interview with the AI consultant beside the current stage's panel,
// from the decision card and the plan hand-off through the review gates to the acceptance.
import { useCallback, useState } from 'react';
import type { StandardPathMatch } from '../../api/standardPaths';
import { useTimedToast } from '../../kit/useTimedToast';
import { useApp } from '../../state/AppStore';
import { AcceptanceDoneView } from './AcceptanceDoneView';
import { DemandStageNav } from '../stagenav/DemandStageNav';
import { StageStepper } from './StageStepper';
import { WorkbenchChat } from './WorkbenchChat';
import { WorkbenchStagePanel } from './WorkbenchStagePanel';
import { EMPTY_DECISION_CARD, type DecisionCard } from './decisionCard';
import type { DemandStageKey } from '../stagenav/demandStages';
import { useExecuteStage } from './ExecuteStageData';
import { generatePlan } from './generatePlan';
import { useReviewGate } from './ReviewGateActions';
import { useStandardPathAdoption } from './StandardPathAdoption';
import { useInterviewTurn } from './useInterviewTurn';
import { toastText } from './shortTexts';

export const TOAST_DURATION_MS = 2200;

export interface ClarifyWorkbenchPageProps {
  onGoVisual: () => void;
  onGoImplement: () => void;
  onGoStage: (stage: string) => void;
}

export function ClarifyWorkbenchPage({ onGoVisual, onGoImplement, onGoStage }: ClarifyWorkbenchPageProps) {
  const { chat, stageIndex, cycle, maxStageReached, isDone, addChat, dispatch, setStageIndex } = useApp();
  const { toast, show } = useTimedToast(TOAST_DURATION_MS);
  const showToast = useCallback((text: string) => show(toastText(text)), [show]);
  const [card, setCard] = useState<DecisionCard>(EMPTY_DECISION_CARD);
  const [pathMatches, setPathMatches] = useState<StandardPathMatch[]>([]);
  const interview = useInterviewTurn({ stageIndex, addChat, setPathMatches });
  const adoption = useStandardPathAdoption({ setCard, showToast });
  const gate = useReviewGate({ card, showToast, onRejected: interview.resetTurns });
  const execution = useExecuteStage({ card, showToast });

  const selectDemandStage = useCallback((key: DemandStageKey) => onGoStage(key), [onGoStage]);
  const goVisual = useCallback(() => onGoVisual(), [onGoVisual]);

  const onGeneratePlan = () =>
    void generatePlan({ chat, addChat, dispatch, showToast, onGoImplement: () => onGoImplement() });

  const startNewProject = () => {
    interview.resetTurns();
    setCard(EMPTY_DECISION_CARD);
    setPathMatches([]);
    adoption.clearAdoption();
  };

  if (isDone) {
    return (
      <AcceptanceDoneView
        card={card}
        showToast={showToast}
        onGoVisual={goVisual}
        onSelectStage={selectDemandStage}
        onNewProject={startNewProject}
      />
    );
  }

  return (
    <div className="workbench" data-testid="workbench">
      {toast && (
        <div className="wb-toast glass glass-float" role="status">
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
        <WorkbenchStagePanel
          card={card}
          setCard={setCard}
          turns={interview.turns}
          sending={interview.busy}
          pathMatches={pathMatches}
          adoption={adoption}
          gate={gate}
          execution={execution}
          onGeneratePlan={onGeneratePlan}
          onGoVisual={goVisual}
        />
      </div>
    </div>
  );
}
