import { memo } from 'react';
import type { FeedbackOverview } from '../../api/feedback';
import { figureText } from '../../kit/LoadFailedLine';

/** The four counts over the page: pending, processing, replied and overdue; drawn again when they change. */
export const FeedbackStatusTiles = memo(function FeedbackStatusTiles({
  overview,
}: {
  overview: FeedbackOverview | null;
}) {
  const stats = overview?.stats;
  const tiles = [
    { label: '待处理', tone: 'badge-warn', value: stats?.pending },
    { label: '处理中', tone: 'badge-info', value: stats?.processing },
    { label: '已回复', tone: 'badge-success', value: stats?.replied },
    { label: '超时未回复', tone: 'badge-danger', value: overview?.overdue_count },
  ];
  return (
    <section
      aria-label="反馈状态概览"
      style={{ display: 'grid', gridTemplateColumns: 'repeat(4, 1fr)', gap: 12, margin: '16px 0' }}
    >
      {tiles.map((tile) => (
        <div key={tile.label} className="glass" style={{ padding: 14, borderRadius: 'var(--r-md)' }}>
          <span className={`badge ${tile.tone}`}>{tile.label}</span>
          <div style={{ fontSize: 26, fontWeight: 700, marginTop: 8 }}>{figureText(tile.value)}</div>
        </div>
      ))}
    </section>
  );
});
