import type { InterviewTurn } from '../../api/interviewTurns';
import { cutText } from '../../lib/cutText';
import { turnRoleLabel } from './chatTurns';
import { OneLine } from './OneLine';

interface TurnBubbleProps {
  turn: InterviewTurn;
  failed: boolean;
  onRetry: () => void;
}

/** One turn: the user's on the right, the others on the left; a failed one offers "重试". */
export function TurnBubble({ turn, failed, onRetry }: TurnBubbleProps) {
  const mine = turn.role === 'user';
  return (
    <div
      data-testid="clarify-turn"
      style={{
        alignSelf: mine ? 'flex-end' : 'flex-start',
        maxWidth: '72%',
        padding: '8px 12px',
        borderRadius: 'var(--r-md)',
        background: failed ? 'var(--danger-bg)' : mine ? 'var(--info-bg)' : 'var(--panel-strong)',
        border: `1px solid ${failed ? 'var(--danger)' : 'var(--panel-border)'}`,
      }}
    >
      <div className="row gap-s" style={{ fontSize: 12, minWidth: 0 }}>
        <OneLine text={turnRoleLabel(turn.role)} strong />
        <span className="dim">#{turn.seq}</span>
        {failed && (
          <button type="button" className="btn btn-sm" style={{ padding: '0 8px' }} onClick={onRetry}>
            重试
          </button>
        )}
      </div>
      <div className="wrap-any" style={{ whiteSpace: 'pre-wrap' }}>
        {cutText(turn.content)}
      </div>
    </div>
  );
}
