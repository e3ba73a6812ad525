// Who may do what on a demand, from the signed-in user's platform id and the participants' roles.
// The platform enforces the same rights; these only decide what the page offers.
import type { Demand, DemandParticipant } from '../../api/demandRecords';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';

export const PARTICIPANT_ROLE_LABELS: Readonly<Record<string, string>> = {
  owner: '负责人',
  editor: '可编辑',
  viewer: '仅查看',
  member: '成员',
  tenant_admin: '管理员',
  platform_admin: '超管',
};

/** A role's label; a role not in the table shows unchanged (cut for display). */
export const roleLabel = (role: string): string => ownEntry(PARTICIPANT_ROLE_LABELS, role) ?? cutText(role);

export interface DemandRights {
  /** Retitle, invite, start the clarification, send clarification turns, hand over to implementation. */
  canEdit: boolean;
  /** Write in the discussion. */
  canSpeak: boolean;
  /** Invite someone else as owner. */
  isOwner: boolean;
}

export function demandRights(
  currentUserId: string,
  demand: Pick<Demand, 'owner_user_id'> | null,
  participants: readonly DemandParticipant[],
): DemandRights {
  if (!currentUserId) return { canEdit: false, canSpeak: false, isOwner: false };
  const role = participants.find((p) => p.user_id === currentUserId)?.role;
  const isOwner = demand?.owner_user_id === currentUserId || role === 'owner';
  return { canEdit: isOwner || role === 'editor', canSpeak: role !== undefined, isOwner };
}

/** User id -> "role label" + " " + user id, for the discussion's sender labels. */
export type ParticipantNameMap = Readonly<Record<string, string>>;

export function participantNameMap(participants: readonly DemandParticipant[]): ParticipantNameMap {
  return Object.fromEntries(
    participants.map((p) => [p.user_id, `${roleLabel(p.role)} ${cutText(p.user_id)}`]),
  );
}
