import { memo } from 'react';
import { LoadFailedLine } from '../../kit/LoadFailedLine';

import { uniqueKeys } from '../../lib/rowKeys';
import type { ActivityCard } from './activityCards';
import { KEEP_WIDTH } from './keepWidth';
import { useEndMarker } from './useEndMarker';
import { nameText } from '../../lib/cutText';

interface ActivityTimelineProps {
  cards: readonly ActivityCard[];
  onEvidence?: (evidenceId: string) => void;
  /** The board's activity fails to load (see `LASTING_FAILURE_LOADS`). */
  failed?: boolean;
}

/** The newest rows, always drawn, so that the end the box keeps itself scrolled to is exact. */
export const ALWAYS_DRAWN_ROWS = 12;
/** An older row's usual height, assumed for the older rows until they have been drawn once. */
const OLDER_ROW_HEIGHT = 72;

// A card that stays in the trail keeps its object: only the new rows are drawn.
const TimelineRow = memo(function TimelineRow({
  card,
  onEvidence,
}: {
  card: ActivityCard;
  onEvidence?: (id: string) => void;
}) {
  return (
    <div className={`bd-tl-row kind-${card.kind}`} data-kind={card.kind}>
      <span className="bd-tl-glyph">{card.glyph}</span>
      <div className="bd-tl-body">
        <div className="bd-tl-head">
          <b style={KEEP_WIDTH}>{card.kindLabel}</b>
          <span className="cut" title={card.who}>
            {card.who}
          </span>
          <span className="dim" style={KEEP_WIDTH}>
            {card.tsLabel}
          </span>
        </div>
        <div className="wrap-any">{card.action}</div>
        {card.detail && <div className="dim wrap-any">{card.detail}</div>}
        {card.evidenceId && (
          <button
            type="button"
            className="bd-evidence cut"
            data-evidence={card.evidenceId}
            title="查看真实证据"
            onClick={() => onEvidence?.(card.evidenceId!)}
          >
            查看证据 · {nameText(card.evidenceId)}
          </button>
        )}
      </div>
    </div>
  );
});

/**
 * The activity trail, newest last, kept scrolled to its end. The older rows sit in one block that
 * is drawn only while scrolled into view (see board.css).
 */
export function ActivityTimeline({ cards, onEvidence, failed = false }: ActivityTimelineProps) {
  const end = useEndMarker(cards.length);
  const rowKeys = uniqueKeys(cards.map((card) => card.id));
  const olderCount = Math.max(0, cards.length - ALWAYS_DRAWN_ROWS);
  const rows = cards.map((card, i) => <TimelineRow key={rowKeys[i]} card={card} onEvidence={onEvidence} />);
  return (
    <div className="bd-timeline" data-count={cards.length}>
      <LoadFailedLine failed={failed} />
      {cards.length === 0 && (
        <div className="bd-empty">
          等待真实事件：收到写文件 / 跑测试 / judge / 整改 / 派工 / 群聊发言后逐条留痕
        </div>
      )}
      {olderCount > 0 && (
        <div
          className="bd-tl-older"
          style={{ containIntrinsicHeight: `auto ${olderCount * OLDER_ROW_HEIGHT}px` }}
        >
          {rows.slice(0, olderCount)}
        </div>
      )}
      {rows.slice(olderCount)}
      <div ref={end} />
    </div>
  );
}
