// The content of the stage panel: the platform's document of a document stage, the execution
// figures of the execute and acceptance stages, or the interview prompt.
import type { ReactNode } from 'react';
import { Icons } from '../../kit/Icons';
import { ownEntry } from '../../lib/readers';
import { ArtifactValue } from './ArtifactValue';
import { ARTIFACT_HEADINGS } from './stageArtifacts';
import type { StageArtifact } from './useStageArtifact';

interface StageArtifactViewProps {
  stageKey: string;
  /** Undefined while the stage's document is being read. */
  artifact: StageArtifact | undefined;
  /** What the execute and acceptance stages show. */
  executionFigures?: ReactNode;
}

export function StageArtifactView({ stageKey, artifact, executionFigures }: StageArtifactViewProps) {
  const heading = ownEntry(ARTIFACT_HEADINGS, stageKey) ?? '';
  if (heading) {
    if (artifact === undefined) {
      return (
        <div className="artifact-doc" data-testid="artifact-loading">
          <h3>{heading}</h3>
          <div className="dim">正在读取产物…</div>
        </div>
      );
    }
    if (artifact && artifact.fields.length > 0) {
      return (
        <div className="artifact-doc wrap-any" data-testid="real-artifact">
          <h3>{heading}</h3>
          <ArtifactValue node={artifact} />
        </div>
      );
    }
    return (
      <div className="artifact-doc" data-testid="artifact-unavailable">
        <h3>产物暂不可用</h3>
        <div className="dim">
          真实产物尚未生成或加载失败。请回到需求访谈完成对话并重新生成，不要在此阶段审核。
        </div>
      </div>
    );
  }
  if (stageKey === 'execute' || stageKey === 'accept') return <>{executionFigures ?? null}</>;
  return (
    <div className="artifact-doc placeholder">
      <Icons.Chat size={30} />
      <div>请在左侧与 AI 对话，把您的需求描述清楚。AI 会主动追问关键信息。</div>
    </div>
  );
}
