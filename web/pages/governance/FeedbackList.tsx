// The reports as buttons, newest as the platform orders them; pressing one opens it.
import { memo, useCallback } from 'react';
import { Icons } from '../../kit/Icons';
import { WindowedList } from '../../kit/WindowedList';
import type { Feedback } from './FeedbackApi';
import { FeedbackStatusBadge } from './FeedbackStatusBadge';

const PREVIEW_CHARS = 60;

const preview = (content: string) =>
  content.length > PREVIEW_CHARS ? `${content.slice(0, PREVIEW_CHARS)}…` : content;

/** A report's usual height, and the list's space between reports. */
const ITEM_HEIGHT = 49;
const ITEM_GAP = 8;
const feedbackKey = (item: Feedback) => item.id;

const FeedbackItem = memo(function FeedbackItem({
  item,
  onOpen,
}: {
  item: Feedback;
  onOpen: (id: string) => void;
}) {
  return (
    <button
      type="button"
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
  );
});

export function FeedbackList({
  items,
  loading,
  onOpen,
}: {
  items: Feedback[];
  loading: boolean;
  onOpen: (id: string) => void;
}) {
  const renderItem = useCallback((item: Feedback) => <FeedbackItem item={item} onOpen={onOpen} />, [onOpen]);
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
      <WindowedList
        items={items}
        itemKey={feedbackKey}
        rowHeight={ITEM_HEIGHT}
        gap={ITEM_GAP}
        renderItem={renderItem}
      />
    </div>
  );
}
