// The colleagues who may be invited, the picker's selection and the invitation round.
import { useCallback, useEffect, useState } from 'react';
import type { AvailableMember } from '../../api/demandRecords';
import { addDemandParticipant, listAvailableMembers } from '../../api/demands';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { inviteInTurn, inviteSummary } from './memberSelection';
import { useLatestLoad } from '../../kit/useRequestGuards';

export function useMemberInvite(demandId: string, reloadDemand: () => Promise<void>) {
  const [availableMembers, setAvailableMembers] = useState<AvailableMember[]>([]);
  const [membersLoading, setMembersLoading] = useState(true);
  const [membersError, setMembersError] = useState('');
  const [selectedMemberIds, setSelectedMemberIds] = useState<string[]>([]);
  const [inviteRole, setInviteRole] = useState('editor');
  const [inviteMsg, setInviteMsg] = useState('');
  const beginLoad = useLatestLoad();

  useEffect(() => {
    const signal = beginLoad();
    setMembersLoading(true);
    setMembersError('');
    setSelectedMemberIds([]);
    void listAvailableMembers(signal).then((answer) => {
      if (signal.aborted) return;
      setAvailableMembers(answer.ok ? answer.items : []);
      setMembersError(answer.ok ? '' : '加载失败');
      setMembersLoading(false);
    });
  }, [demandId, beginLoad]);

  const toggleMember = useCallback(
    (userId: string) =>
      setSelectedMemberIds((ids) =>
        ids.includes(userId) ? ids.filter((id) => id !== userId) : [...ids, userId],
      ),
    [],
  );

  const invite = useSingleFlight(async () => {
    setInviteMsg('');
    if (selectedMemberIds.length === 0) {
      setInviteMsg('邀请失败，请先选择要邀请的成员');
      return;
    }
    const outcome = await inviteInTurn(selectedMemberIds, (userId) =>
      addDemandParticipant(demandId, { invitee_user_id: userId, role: inviteRole }),
    );
    setInviteMsg(inviteSummary(outcome));
    if (outcome.added === 0) return;
    setSelectedMemberIds([]);
    await reloadDemand();
  });

  return {
    availableMembers,
    membersLoading,
    membersError,
    selectedMemberIds,
    toggleMember,
    inviteRole,
    setInviteRole,
    inviteMsg,
    invite: () => void invite.run(),
  };
}

export type MemberInvite = ReturnType<typeof useMemberInvite>;
