// The right column of the workbench: the current stage's head and content, then the blocks of that
// stage (decision card, outside evidence, standard paths, review gate, interview or execute panel).
import type { Dispatch, SetStateAction } from 'react';
import type { StandardPathMatch } from '../../api/standardPaths';
import { useApp } from '../../state/AppStore';
import { STAGE_COUNT, WORKFLOW_STAGES } from '../../state/workflow';
import { implementedRecordKey } from '../handover/implementedRecord';
import { readStoredText } from '../../api/storedText';
import { DecisionCardPanel } from './DecisionCardPanel';
import { appendCitation, isCardReady, type DecisionCard } from './decisionCard';
import type { ExecuteStage } from './ExecuteStageData';
import { ExecuteStageFigures } from './ExecuteStageFigures';
import { ExecuteStagePanel } from './ExecuteStagePanel';
import { ExternalIntelCard } from './ExternalIntelCard';
import { implementationHint } from './implementationHint';
import { InterviewPanel } from './InterviewPanel';
import { readSessionId } from './interviewSession';
import type { ReviewGate } from './ReviewGateActions';
import { ReviewGatePanel } from './ReviewGatePanel';
import { StageArtifactView } from './StageArtifactView';
import type { useStandardPathAdoption } from './StandardPathAdoption';
import { StandardPathRecommendations } from './StandardPathRecommendations';
import { useStageArtifact } from './useStageArtifact';

const ACCEPT_STAGE_INDEX = 5;

function readImplementationHint(): string {
  const sessionId = readSessionId();
  return implementationHint(sessionId, sessionId ? readStoredText(implementedRecordKey(sessionId)) : null);
}

interface WorkbenchStagePanelProps {
  card: DecisionCard;
  setCard: Dispatch<SetStateAction<DecisionCard>>;
  turns: number;
  sending: boolean;
  pathMatches: readonly StandardPathMatch[];
  adoption: ReturnType<typeof useStandardPathAdoption<DecisionCard>>;
  gate: ReviewGate;
  execution: ExecuteStage;
  onGeneratePlan: () => void;
  onGoVisual: () => void;
}

export function WorkbenchStagePanel({
  card,
  setCard,
  turns,
  sending,
  pathMatches,
  adoption,
  gate,
  execution,
  onGeneratePlan,
  onGoVisual,
}: WorkbenchStagePanelProps) {
  const { stageIndex, cycle } = useApp();
  const artifact = useStageArtifact(stageIndex, cycle);
  const stage = WORKFLOW_STAGES[Math.min(stageIndex, STAGE_COUNT - 1)];
  const interviewing = stage.key === 'interview';
  const figures =
    stage.key === 'execute' || stage.key === 'accept' ? (
      <ExecuteStageFigures
        stageKey={stage.key}
        tasks={execution.tasks}
        summary={execution.summary}
        usage={execution.usage}
        failed={execution.failed}
        loading={execution.loading}
      />
    ) : null;

  return (
    <section className="wb-stage glass" data-testid="wb-stage">
      <div className="wb-stage-head">
        <span className="wb-stage-num">{stageIndex + 1}</span>
        <div>
          <div className="wb-stage-title">{stage.label}</div>
          <div className="wb-stage-desc">{stage.desc}</div>
        </div>
      </div>
      <StageArtifactView stageKey={stage.key} artifact={artifact} executionFigures={figures} />
      {interviewing && (
        <>
          <DecisionCardPanel card={card} onChange={(change) => setCard((c) => ({ ...c, ...change }))} />
          <ExternalIntelCard
            onCite={(item) =>
              setCard((c) => ({ ...c, success: appendCitation(c.success, item.url, item.excerpt) }))
            }
          />
          {pathMatches.length > 0 && (
            <StandardPathRecommendations
              matches={pathMatches}
              adoptedId={adoption.adoptedId}
              onAdopt={adoption.adopt}
            />
          )}
        </>
      )}
      {stage.gate && <ReviewGatePanel gate={gate} finalAcceptance={stageIndex === ACCEPT_STAGE_INDEX} />}
      {interviewing && (
        <InterviewPanel
          turns={turns}
          sending={sending}
          ready={isCardReady(card)}
          hint={readImplementationHint()}
          onGeneratePlan={onGeneratePlan}
        />
      )}
      {stage.key === 'execute' && (
        <ExecuteStagePanel
          tasks={execution.tasks}
          loadFailed={execution.failed.tasks}
          loading={execution.loading}
          refs={execution.refs}
          submittingKey={execution.submittingKey}
          onSubmit={(task) => void execution.submit(task)}
          onFinish={execution.finishVerification}
          onGoVisual={onGoVisual}
        />
      )}
    </section>
  );
}
