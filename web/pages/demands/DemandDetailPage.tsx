// One demand in place of the list: title and status, retitling, participants and invitations, the
// clarification with the AI consultant, the hand-over to implementation and the discussion.
import { Icons } from '../../frame/Icons';
import { ClarifyPanel } from './ClarifyPanel';
import { DemandDiscussionPanel } from './DemandDiscussionPanel';
import { demandRights, participantNameMap } from './demandRights';
import { detailStatusLabel, participantCountText } from './demandStatus';
import { ImplementPanel } from './ImplementPanel';
import { ParticipantsPanel } from './ParticipantsPanel';
import { RenamePanel } from './RenamePanel';
import { useClarifyStart } from './useClarifyStart';
import { useCurrentUserId, useDemandRecord } from './useDemandRecord';
import { useMemberInvite } from './useMemberInvite';

interface DemandDetailPageProps {
  id: string;
  onBack: () => void;
  onGoImplement: () => void;
  autoClarify?: boolean;
}

export function DemandDetailPage({ id, onBack, onGoImplement, autoClarify = false }: DemandDetailPageProps) {
  const record = useDemandRecord(id);
  const { demand, participants, loading, reload } = record;
  const currentUserId = useCurrentUserId();
  const { canEdit, canSpeak, isOwner } = demandRights(currentUserId, demand, participants);
  const invite = useMemberInvite(id, reload);
  const clarify = useClarifyStart({ id, demand, loading, canEdit, autoClarify, reloadDemand: reload });

  const title = demand?.title ?? '需求详情';
  const createdAt = demand?.created_at || '—';
  const count = demand ? demand.participant_count : 0;

  return (
    <div className="demand-detail" style={{ height: '100%', overflowY: 'auto' }}>
      <button type="button" className="btn btn-ghost btn-sm" onClick={onBack}>
        ← 返回需求列表
      </button>
      <h2 style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '10px 0 4px' }}>
        <Icons.Doc size={22} /> {title}
        <span className="badge badge-info">{detailStatusLabel(demand?.status ?? 'draft')}</span>
      </h2>
      <p className="dim" style={{ margin: '0 0 16px', fontSize: 13 }}>
        {loading ? '正在读取需求…' : `建于 ${createdAt} · ${participantCountText(count)}`}
      </p>
      {canEdit && (
        <RenamePanel
          demandId={id}
          currentTitle={title}
          value={record.renameValue}
          onChange={record.setRenameValue}
          reloadDemand={reload}
        />
      )}
      <ParticipantsPanel
        participants={participants}
        loading={loading}
        canEdit={canEdit}
        isOwner={isOwner}
        invite={invite}
      />
      <ClarifyPanel demand={demand} canEdit={canEdit} clarify={clarify} />
      <ImplementPanel demandId={id} demand={demand} canEdit={canEdit} onGoImplement={onGoImplement} />
      <DemandDiscussionPanel demandId={id} canSpeak={canSpeak} names={participantNameMap(participants)} />
    </div>
  );
}
