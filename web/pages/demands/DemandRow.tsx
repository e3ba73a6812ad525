import type { Demand } from '../../api/demandRecords';
import { Icons } from '../../frame/Icons';
import { isKnownStatus, isUnfinished, listStatusLabel, participantCountText } from './demandStatus';

const rowStyle = {
  display: 'flex',
  alignItems: 'center',
  gap: 12,
  width: '100%',
  padding: '14px 16px',
  marginBottom: 8,
  textAlign: 'left',
  color: 'var(--text-1)',
  background: 'var(--panel)',
  border: '1px solid var(--panel-border)',
  borderRadius: 'var(--r-md)',
  cursor: 'pointer',
  flexWrap: 'wrap',
} as const;

/** One demand of the list; the whole row opens it. */
export function DemandRow({ demand, onOpen }: { demand: Demand; onOpen: (id: string) => void }) {
  const unfinished = isUnfinished(demand.status);
  return (
    <button
      type="button"
      className="demand-row"
      data-testid="demand-item"
      style={rowStyle}
      onClick={() => onOpen(demand.id)}
    >
      <strong>{demand.title}</strong>
      <span className="badge badge-info">{listStatusLabel(demand.status)}</span>
      {unfinished && (
        <span className="badge badge-warn" data-testid="demand-continue">
          未完成 · 继续对话
        </span>
      )}
      {unfinished && !isKnownStatus(demand.status) && (
        <span className="dim" data-testid="demand-unknown-status" style={{ fontSize: 12 }}>
          未完成（状态未知）
        </span>
      )}
      <span className="muted" style={{ fontSize: 13 }}>
        {participantCountText(demand.participant_count)}
      </span>
      <span className="dim" style={{ fontSize: 12 }}>
        建于 {demand.created_at}
      </span>
      <span className="dim" style={{ fontSize: 12 }}>
        更新于 {demand.updated_at || demand.created_at}
      </span>
      <span className="spacer" />
      <Icons.Arrow size={16} />
    </button>
  );
}
