import { Icons } from '../../kit/Icons';
import type { ReviewGate } from './ReviewGateActions';

export interface ReviewGatePanelProps {
  gate: ReviewGate;
  /** The acceptance stage names its approval "确认完工". */
  finalAcceptance: boolean;
}

/** The human review gate at the end of a gated stage's panel. */
export function ReviewGatePanel({ gate, finalAcceptance }: ReviewGatePanelProps) {
  return (
    <section className="wb-review" data-testid="review-gate" aria-busy={gate.busy}>
      <div className="review-title">
        <Icons.Check size={16} /> 人工审核门禁
      </div>
      <div className="review-hint">此阶段产物需人工确认。不满意请填写意见，将退回访谈并重新走完整流程。</div>
      <textarea
        className="input"
        rows={2}
        placeholder="审核意见（退回时必填，将作为修改依据）"
        value={gate.comment}
        onChange={(event) => gate.setComment(event.target.value)}
      />
      {gate.warning && (
        <div className="review-warn" role="alert">
          <Icons.Alert size={14} /> 退回必须填写审核意见
        </div>
      )}
      <div className="review-actions">
        <button type="button" className="btn btn-ghost" disabled={gate.busy} onClick={gate.reject}>
          <Icons.Refresh size={15} /> 退回修改
        </button>
        <button type="button" className="btn btn-primary" disabled={gate.busy} onClick={gate.approve}>
          {finalAcceptance ? '确认完工' : '审核通过，继续'} <Icons.Arrow size={15} />
        </button>
      </div>
    </section>
  );
}
