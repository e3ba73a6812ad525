import { demandTitleText, type Demand } from '../../api/demandRecords';
import { DEMAND_GOAL_SUFFIX, saveImplementBridge } from '../handover/implementBridge';
import { cutText } from '../../lib/cutText';
import { DemandPanel } from './DemandPanel';

interface ImplementPanelProps {
  demandId: string;
  demand: Demand | null;
  canEdit: boolean;
  onGoImplement: () => void;
}

/** Writes the hand-over record for the implementation page, then lets the frame open that page. */
export function handDemandToImplementation(
  demandId: string,
  demand: Demand | null,
  onGoImplement: () => void,
) {
  // An untitled demand goes on under the title the list and the detail show it with, so that the
  // implementation page and the board name it alike.
  const title = demand ? demandTitleText(demand) : '';
  saveImplementBridge({
    sessionId: demand?.session_id || '',
    goal: `${title || '需求'}${DEMAND_GOAL_SUFFIX}`,
    demandId: demandId || '',
    demandTitle: title,
  });
  onGoImplement();
}

export function ImplementPanel({ demandId, demand, canEdit, onGoImplement }: ImplementPanelProps) {
  const sessionId = demand?.session_id ?? '';
  return (
    <DemandPanel
      testId="demand-implement"
      icon="Play"
      heading="需求实现"
      hint={
        sessionId
          ? `已关联访谈会话 ${cutText(sessionId)}，可直接带入「需求实现」开工。`
          : '该需求尚未关联访谈会话；也可直接去「需求实现」提交目标。'
      }
    >
      <button
        type="button"
        className="btn btn-primary btn-sm"
        disabled={!canEdit}
        onClick={() => canEdit && handDemandToImplementation(demandId, demand, onGoImplement)}
      >
        去需求实现
      </button>
    </DemandPanel>
  );
}
