// The colleagues the picker offers, grouped by department, and the summary of an invitation round.
import type { AvailableMember, DemandParticipant } from '../../api/demandRecords';

export interface MemberGroup {
  department: string;
  members: AvailableMember[];
}

/** Available members with an id who are not participants yet, each offered once (first listing wins). */
export function selectInvitableMembers(
  available: readonly AvailableMember[],
  participants: readonly DemandParticipant[],
): AvailableMember[] {
  const taken = new Set(participants.map((p) => p.user_id));
  return available.filter((m) => {
    if (!m.user_id || taken.has(m.user_id)) return false;
    taken.add(m.user_id);
    return true;
  });
}

/** Groups in the order their first member occurs; an empty department is "其他". */
export function groupMembersByDepartment(members: readonly AvailableMember[]): MemberGroup[] {
  const groups = new Map<string, AvailableMember[]>();
  for (const member of members) {
    const department = member.department.trim() || '其他';
    const group = groups.get(department) ?? [];
    if (!groups.has(department)) groups.set(department, group);
    group.push(member);
  }
  return [...groups].map(([department, list]) => ({ department, members: list }));
}

export interface InviteOutcome {
  added: number;
  failed: number;
}

/** Invites one id after the other; only an answer with ok true counts as added. */
export async function inviteInTurn(
  ids: readonly string[],
  invite: (id: string) => Promise<{ ok: boolean }>,
): Promise<InviteOutcome> {
  const outcome = { added: 0, failed: 0 };
  for (const id of ids) {
    let added = false;
    try {
      added = (await invite(id)).ok;
    } catch {
      // A refused invitation counts as failed like any other.
    }
    outcome[added ? 'added' : 'failed'] += 1;
  }
  return outcome;
}

export function inviteSummary({ added, failed }: InviteOutcome): string {
  if (added === 0) return `邀请失败，${failed} 位成员未能加入，请确认是同公司用户`;
  return `已邀请 ${added} 位成员${failed ? `，${failed} 位失败` : ''}`;
}
