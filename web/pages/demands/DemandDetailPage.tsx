// One demand in place of the list: title and status, retitling, participants and invitations, the
// clarification with the AI consultant, the hand-over to implementation and the discussion.
import { demandTitleText } from '../../api/demandRecords';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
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
import { OneLine } from '../../kit/OneLine';
import { cutText } from '../../lib/cutText';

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

  const title = demand ? demandTitleText(demand) : '需求详情';
  const createdAt = demand?.created_at || '—';
  const status = detailStatusLabel(demand?.status ?? 'draft');
  // Without a loaded demand its count is not known: a failed load shows no figure for it, not 0.
  const count = demand ? participantCountText(demand.participant_count) : `${FIGURE_UNAVAILABLE} 位参与人`;
  const facts = loading ? '正在读取需求…' : `建于 ${createdAt} · ${count}`;

  return (
    <div className="demand-detail" style={{ height: '100%', overflowY: 'auto' }}>
      <button type="button" className="btn btn-ghost btn-sm" onClick={onBack}>
        ← 返回需求列表
      </button>
      <h2 style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '10px 0 4px', minWidth: 0 }}>
        <Icons.Doc size={22} style={{ flex: 'none' }} />
        <span style={{ minWidth: 0 }}>{cutText(title)}</span>
        <span className="badge badge-info" title={status} style={{ flex: '0 1 auto', maxWidth: '40%' }}>
          {status}
        </span>
      </h2>
      <p style={{ margin: '0 0 16px', fontSize: 13, display: 'flex' }}>
        <OneLine text={facts} className="dim" />
      </p>
      <LoadFailedLine failed={!loading && record.demandFailed} />
      {canEdit && (
        <RenamePanel
          demandId={id}
          currentTitle={title}
          loadedTitle={record.loadedTitle}
          reloadDemand={reload}
        />
      )}
      <ParticipantsPanel
        participants={participants}
        loading={loading}
        loadFailed={record.participantsFailed}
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
