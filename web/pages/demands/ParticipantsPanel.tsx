import type { DemandParticipant } from '../../api/demandRecords';
import { roleLabel } from './demandRights';
import { MemberPicker } from './MemberPicker';
import { DemandPanel } from './DemandPanel';
import type { MemberInvite } from './useMemberInvite';

interface ParticipantsPanelProps {
  participants: DemandParticipant[];
  loading: boolean;
  canEdit: boolean;
  isOwner: boolean;
  invite: MemberInvite;
}

export function ParticipantsPanel({
  participants,
  loading,
  canEdit,
  isOwner,
  invite,
}: ParticipantsPanelProps) {
  return (
    <DemandPanel
      testId="demand-participants"
      icon="Building"
      heading={`参与成员（${participants.length} 人）`}
      hint="同一家公司的同事可加入，允许跨部门协作。"
    >
      {participants.length === 0 ? (
        <p className="muted">{loading ? '正在读取参与人…' : '还没有参与人。'}</p>
      ) : (
        participants.map((p, index) => (
          <div key={`${index}:${p.user_id}`} className="row gap-s" style={{ padding: '4px 0' }}>
            <strong>{p.user_id}</strong>
            <span className="badge badge-info">{roleLabel(p.role)}</span>
            <span className="dim" style={{ fontSize: 12 }}>
              加入于 {p.joined_at}
            </span>
          </div>
        ))
      )}
      {canEdit && (
        <>
          <hr style={{ border: 0, borderTop: '1px solid var(--panel-border)', margin: '14px 0' }} />
          <h4 style={{ margin: '0 0 8px' }}>邀请成员</h4>
          <MemberPicker invite={invite} participants={participants} canOfferOwner={isOwner} />
        </>
      )}
    </DemandPanel>
  );
}
