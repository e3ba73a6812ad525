// The administrators' part of a report's detail: its processing state and the reply.
import { cutText } from '../../lib/cutText';
import type { FeedbackDetailState, ReplyStatus } from './FeedbackDetailState';

export function FeedbackReplyForm({ detail }: { detail: FeedbackDetailState }) {
  return (
    <div className="col gap-s">
      <div className="field-label" style={{ marginBottom: 0 }}>
        处理与回复（管理员）
      </div>
      <select
        className="input"
        aria-label="处理状态"
        value={detail.replyStatus}
        onChange={(e) => detail.setReplyStatus(e.target.value as ReplyStatus)}
        style={{ maxWidth: 220 }}
      >
        <option value="processing">处理中</option>
        <option value="replied">已回复</option>
      </select>
      <textarea
        className="input"
        rows={3}
        aria-label="回复内容"
        placeholder="填写回复内容（选填）"
        value={detail.replyText}
        onChange={(e) => detail.setReplyText(e.target.value)}
      />
      {detail.replyMsg && (
        <div role="alert" className="wrap-any" style={{ color: 'var(--danger)', fontSize: 13 }}>
          {cutText(detail.replyMsg)}
        </div>
      )}
      <div>
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={detail.answering}
          onClick={() => void detail.answer()}
        >
          {detail.answering ? '提交中…' : '提交处理结果'}
        </button>
      </div>
    </div>
  );
}
