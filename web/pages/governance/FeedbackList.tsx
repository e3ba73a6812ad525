// The reports as buttons, newest as the platform orders them; pressing one opens it.
import { memo, useCallback, useMemo } from 'react';
import type { Feedback } from '../../api/feedback';
import { Icons } from '../../kit/Icons';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { FeedbackStatusBadge } from './FeedbackStatusBadge';

const PREVIEW_CHARS = 60;
const NO_ID_TITLE = '这条反馈缺少编号，无法打开';

const preview = (content: string) =>
  content.length > PREVIEW_CHARS ? `${content.slice(0, PREVIEW_CHARS)}…` : content;

/** A report's usual height, and the list's space between reports. */
const ITEM_HEIGHT = 49;
const ITEM_GAP = 8;

/** One report on one line; a report without an id cannot be opened and says why. */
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
      disabled={!item.id}
      title={item.id ? undefined : NO_ID_TITLE}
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
      <span className="cut" style={{ flex: 1, minWidth: 0 }}>
        {preview(item.content)}
      </span>
      {item.attachments.length ? (
        <span className="badge" style={{ flex: 'none' }}>
          附图 {item.attachments.length}
        </span>
      ) : null}
      <span className="dim cut" title={item.created_at} style={{ fontSize: 12, maxWidth: '30%' }}>
        {cutText(item.created_at)}
      </span>
      <Icons.Arrow size={16} style={{ flex: 'none' }} />
    </button>
  );
});

/** Drawn again only when the reports or the load change: typing in the form leaves it be. */
export const FeedbackList = memo(function FeedbackList({
  items,
  loading,
  failed,
  onOpen,
}: {
  items: Feedback[];
  loading: boolean;
  /** The last load failed. */
  failed: boolean;
  onOpen: (id: string) => void;
}) {
  const keys = useMemo(() => uniqueKeys(items.map((item) => item.id)), [items]);
  const itemKey = useCallback((_: Feedback, index: number) => keys[index], [keys]);
  const renderItem = useCallback((item: Feedback) => <FeedbackItem item={item} onOpen={onOpen} />, [onOpen]);
  if (loading) return <div className="dim">正在加载反馈记录…</div>;
  if (!items.length) {
    return (
      <>
        <div className="dim" data-testid="feedback-empty">
          暂无反馈记录，提交第一条吧。
        </div>
        <LoadFailedLine failed={failed} />
      </>
    );
  }
  return (
    <div className="col gap-s">
      <WindowedList
        items={items}
        itemKey={itemKey}
        rowHeight={ITEM_HEIGHT}
        gap={ITEM_GAP}
        renderItem={renderItem}
      />
    </div>
  );
});
