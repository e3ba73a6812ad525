import type { ActivityCard } from './activityCards';
import { uniqueKeys } from './uniqueKeys';
import { useEndMarker } from './useEndMarker';

interface ActivityTimelineProps {
  cards: readonly ActivityCard[];
  onEvidence?: (evidenceId: string) => void;
}

/** The activity trail, newest last, kept scrolled to its end. */
export function ActivityTimeline({ cards, onEvidence }: ActivityTimelineProps) {
  const end = useEndMarker(cards.length);
  const rowKeys = uniqueKeys(cards.map((card) => card.id));
  return (
    <div className="bd-timeline" data-count={cards.length}>
      {cards.length === 0 && (
        <div className="bd-empty">
          等待真实事件：收到写文件 / 跑测试 / judge / 整改 / 派工 / 群聊发言后逐条留痕
        </div>
      )}
      {cards.map((card, i) => (
        <div key={rowKeys[i]} className={`bd-tl-row kind-${card.kind}`} data-kind={card.kind}>
          <span className="bd-tl-glyph">{card.glyph}</span>
          <div className="bd-tl-body">
            <div className="bd-tl-head">
              <b>{card.kindLabel}</b>
              <span>{card.who}</span>
              <span className="dim">{card.tsLabel}</span>
            </div>
            <div>{card.action}</div>
            {card.detail && <div className="dim">{card.detail}</div>}
            {card.evidenceId && (
              <button
                type="button"
                className="bd-evidence"
                data-evidence={card.evidenceId}
                title="查看真实证据"
                onClick={() => onEvidence?.(card.evidenceId!)}
              >
                查看证据 · {card.evidenceId}
              </button>
            )}
          </div>
        </div>
      ))}
      <div ref={end} />
    </div>
  );
}
