import type { DemandParticipant } from '../../api/demandRecords';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { roleLabel } from './demandRights';
import { MemberPicker } from './MemberPicker';
import { DemandPanel } from './DemandPanel';
import type { MemberInvite } from './useMemberInvite';
import { OneLine } from '../../kit/OneLine';

interface ParticipantsPanelProps {
  participants: DemandParticipant[];
  loading: boolean;
  /** The participants could not be read: the empty list says nothing about the demand. */
  loadFailed: boolean;
  canEdit: boolean;
  isOwner: boolean;
  invite: MemberInvite;
}

function ParticipantRow({ participant }: { participant: DemandParticipant }) {
  const role = roleLabel(participant.role);
  return (
    <div className="row gap-s" style={{ padding: '4px 0', minWidth: 0 }}>
      <OneLine as="strong" text={cutText(participant.user_id)} />
      <span className="badge badge-info" title={role}>
        {role}
      </span>
      <OneLine text={`加入于 ${participant.joined_at}`} className="dim" style={{ fontSize: 12 }} />
    </div>
  );
}

export function ParticipantsPanel({
  participants,
  loading,
  loadFailed,
  canEdit,
  isOwner,
  invite,
}: ParticipantsPanelProps) {
  const keys = uniqueKeys(participants.map((p) => p.user_id));
  return (
    <DemandPanel
      testId="demand-participants"
      icon="Building"
      // Before the first answer, or after a failed load, the count is not known: no 0 that no answer said.
      heading={`参与成员（${loading || loadFailed ? FIGURE_UNAVAILABLE : participants.length} 人）`}
      hint="同一家公司的同事可加入，允许跨部门协作。"
    >
      {participants.length === 0 ? (
        <>
          <p className="muted">{loading ? '正在读取参与人…' : '还没有参与人。'}</p>
          <LoadFailedLine failed={!loading && loadFailed} />
        </>
      ) : (
        participants.map((p, index) => <ParticipantRow key={keys[index]} participant={p} />)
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
