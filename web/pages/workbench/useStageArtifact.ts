import { useEffect } from 'react';
import { getInterviewArtifact } from '../../api/interview';
import type { ArtifactDocument } from '../../api/interviewArtifact';
import { useLoadedFor } from '../../kit/useLoadedFor';
import { readSessionId } from './interviewSession';
import { ARTIFACT_KIND_BY_STAGE } from './stageArtifacts';

export type StageArtifact = ArtifactDocument | null;

/**
 * The platform's document for the stage, loaded when the page is shown and whenever the stage's
 * kind or the cycle changes. Undefined until the document of this kind and cycle has answered: the
 * document of the stage before is never shown under this stage's heading; a late answer is dropped.
 */
export function useStageArtifact(stageIndex: number, cycle: number): StageArtifact | undefined {
  const kind = ARTIFACT_KIND_BY_STAGE[stageIndex];
  const key = `${kind ?? ''}#${cycle}`;
  const { value, begin } = useLoadedFor<string, StageArtifact>(key);

  useEffect(() => {
    const { signal, keep } = begin(key);
    const sessionId = readSessionId();
    if (!kind || !sessionId) {
      keep(null);
      return;
    }
    void getInterviewArtifact(sessionId, kind, signal).then((answer) =>
      keep(answer.ok ? answer.artifact : null),
    );
  }, [key, kind, begin]);

  return value;
}
