// The reports as buttons, newest as the platform orders them; pressing one opens it.
import { Icons } from '../../frame/Icons';
import type { Feedback } from './FeedbackApi';
import { FeedbackStatusBadge } from './FeedbackStatusBadge';

const PREVIEW_CHARS = 60;

const preview = (content: string) =>
  content.length > PREVIEW_CHARS ? `${content.slice(0, PREVIEW_CHARS)}…` : content;

export function FeedbackList({
  items,
  loading,
  onOpen,
}: {
  items: Feedback[];
  loading: boolean;
  onOpen: (id: string) => void;
}) {
  if (loading) return <div className="dim">正在加载反馈记录…</div>;
  if (!items.length) {
    return (
      <div className="dim" data-testid="feedback-empty">
        暂无反馈记录，提交第一条吧。
      </div>
    );
  }
  return (
    <div className="col gap-s">
      {items.map((item) => (
        <button
          type="button"
          key={item.id}
          data-testid="feedback-item"
          className="glass row gap-s"
          onClick={() => onOpen(item.id)}
          style={{
            padding: '12px 14px',
            borderRadius: 'var(--r-md)',
            color: 'var(--text-1)',
            textAlign: 'left',
            width: '100%',
          }}
        >
          <FeedbackStatusBadge feedback={item} />
          <span style={{ flex: 1, minWidth: 0, overflow: 'hidden', textOverflow: 'ellipsis' }}>
            {preview(item.content ?? '')}
          </span>
          {item.attachments?.length ? <span className="badge">附图 {item.attachments.length}</span> : null}
          <span className="dim" style={{ fontSize: 12 }}>
            {item.created_at}
          </span>
          <Icons.Arrow size={16} />
        </button>
      ))}
    </div>
  );
}
