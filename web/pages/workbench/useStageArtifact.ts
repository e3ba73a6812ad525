import { useEffect, useState } from 'react';
import { getInterviewArtifact } from '../../api/interview';
import type { ArtifactDocument } from '../../api/interviewArtifact';
import { readSessionId } from './interviewSession';
import { ARTIFACT_KIND_BY_STAGE } from './stageArtifacts';

export type StageArtifact = ArtifactDocument | null;

/**
 * The platform's document for the stage, loaded when the page is shown and whenever the stage's
 * kind or the cycle changes. The previous document stays until the answer; a late answer is dropped.
 */
export function useStageArtifact(stageIndex: number, cycle: number): StageArtifact {
  const [artifact, setArtifact] = useState<StageArtifact>(null);
  const kind = ARTIFACT_KIND_BY_STAGE[stageIndex];

  useEffect(() => {
    const sessionId = readSessionId();
    if (!kind || !sessionId) {
      setArtifact(null);
      return;
    }
    let current = true;
    void getInterviewArtifact(sessionId, kind).then((answer) => {
      if (current) setArtifact(answer.ok ? answer.artifact : null);
    });
    return () => {
      current = false;
    };
  }, [kind, cycle]);

  return artifact;
}
