import { nameText } from './shortTexts';
import { DemandStageNav } from '../stagenav/DemandStageNav';

interface DemandContextBarProps {
  title: string;
  pid: string;
  onGoStage: (stage: string) => void;
}

/** Which demand the board belongs to, with the stage switch. */
export function DemandContextBar({ title, pid, onGoStage }: DemandContextBarProps) {
  const hasContext = Boolean(title || pid);
  const shownTitle = nameText(title || '（未记录标题）');
  const shownPid = nameText(pid);
  return (
    <div className="bd-demand-context" data-has-context={hasContext ? '1' : '0'}>
      <DemandStageNav current="board" onSelect={onGoStage} />
      {hasContext && (
        <div className="bd-context-info">
          <span className="dim">这是哪个需求</span>
          <b title={shownTitle}>{shownTitle}</b>
          {pid && (
            <span className="mono dim cut" title={shownPid}>
              项目 {shownPid}
            </span>
          )}
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onGoStage('clarify')}>
            返回需求
          </button>
        </div>
      )}
    </div>
  );
}
