import { demandTitleText, type Demand } from '../../api/demandRecords';
import { Icons } from '../../kit/Icons';
import { isKnownStatus, isUnfinished, listStatusLabel, participantCountText } from './demandStatus';
import { OneLine } from '../../kit/OneLine';
import { cutText } from '../../lib/cutText';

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

const dateStyle = { fontSize: 12 } as const;

/** Why a row cannot be opened: the platform named no id for it. */
export const ROW_WITHOUT_ID = '该需求缺少编号，无法打开';

/** One demand of the list; the whole row opens it. */
export function DemandRow({ demand, onOpen }: { demand: Demand; onOpen: (id: string) => void }) {
  const unfinished = isUnfinished(demand.status);
  const created = `建于 ${demand.created_at}`;
  const updated = `更新于 ${demand.updated_at || demand.created_at}`;
  return (
    <button
      type="button"
      className="demand-row"
      data-testid="demand-item"
      style={rowStyle}
      disabled={!demand.id}
      title={demand.id ? undefined : ROW_WITHOUT_ID}
      onClick={() => onOpen(demand.id)}
    >
      <strong style={{ minWidth: 0 }}>{cutText(demandTitleText(demand))}</strong>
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
      <OneLine text={created} className="dim" style={dateStyle} />
      <OneLine text={updated} className="dim" style={dateStyle} />
      <span className="spacer" />
      <Icons.Arrow size={16} />
    </button>
  );
}
