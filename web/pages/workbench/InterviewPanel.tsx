// The interview stage's closing panel: the turn count, the implementation hint and the plan button.
import { Icons } from '../../frame/Icons';

interface InterviewPanelProps {
  turns: number;
  /** A turn is on its way: the plan must include it, so it waits until the turn has arrived. */
  sending: boolean;
  ready: boolean;
  hint: string;
  onGeneratePlan: () => void;
}

export function InterviewPanel({ turns, sending, ready, hint, onGeneratePlan }: InterviewPanelProps) {
  return (
    <div className="wb-ongoing" data-testid="interview-panel">
      <Icons.Chat size={22} />
      <b>与 AI 对话把需求说清楚</b>
      <span className="dim">已对话 {turns} 轮，AI 会主动追问关键信息。</span>
      {hint && (
        <span className="wrap-any" style={{ color: 'var(--success)' }}>
          {hint}
        </span>
      )}
      {!ready && <span className="muted">请先填好上方「价值判断卡」的目标与成功标准。</span>}
      <button
        type="button"
        className="btn btn-primary btn-sm"
        style={{ alignSelf: 'flex-start' }}
        disabled={turns < 1 || sending || !ready}
        onClick={onGeneratePlan}
      >
        需求已说清，生成方案 <Icons.Arrow size={14} />
      </button>
    </div>
  );
}
