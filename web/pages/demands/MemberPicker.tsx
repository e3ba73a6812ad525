// Choosing colleagues to invite, grouped by department, with the role they join in.
import { memo, useCallback } from 'react';
import type { AvailableMember, DemandParticipant } from '../../api/demandRecords';
import { roleLabel } from './demandRights';
import { groupMembersByDepartment, selectInvitableMembers } from './memberSelection';
import { MessageLine } from '../../frame/MessageLine';
import { WindowedList } from '../../frame/WindowedList';
import { uniqueKeys } from '../../lib/rowKeys';
import type { MemberInvite } from './useMemberInvite';
import { OneLine } from './OneLine';

interface MemberPickerProps {
  invite: MemberInvite;
  participants: readonly DemandParticipant[];
  /** Only the owner may make someone else an owner. */
  canOfferOwner: boolean;
}

const chipStyle = {
  display: 'inline-flex',
  alignItems: 'center',
  gap: 4,
  padding: '2px 4px 2px 10px',
  borderRadius: 'var(--r-pill)',
  background: 'var(--info-bg)',
  color: 'var(--info)',
  fontSize: 12,
  maxWidth: '100%',
  minWidth: 0,
} as const;

function SelectedMembers({
  members,
  selected,
  onRemove,
}: {
  members: AvailableMember[];
  selected: string[];
  onRemove: (id: string) => void;
}) {
  const chosen = members.filter((m) => selected.includes(m.user_id));
  const keys = uniqueKeys(chosen.map((m) => m.user_id));
  return (
    <div data-testid="selected-members" className="row gap-s" style={{ flexWrap: 'wrap', marginBottom: 8 }}>
      {chosen.length === 0 ? (
        <span className="dim" style={{ fontSize: 13 }}>
          尚未选择成员（可多选）
        </span>
      ) : (
        chosen.map((m, index) => (
          <span key={keys[index]} data-testid="selected-chip" style={chipStyle}>
            <OneLine text={m.display_name} />
            <button
              type="button"
              className="btn btn-ghost btn-sm"
              style={{ padding: '0 6px' }}
              aria-label={`移除 ${m.display_name}`}
              onClick={() => onRemove(m.user_id)}
            >
              ×
            </button>
          </span>
        ))
      )}
    </div>
  );
}

/** An option's usual height. */
const OPTION_HEIGHT = 30;
/** Invitable members are offered once each, so their ids key the options. */
const memberKey = (member: AvailableMember) => member.user_id;

const MemberOption = memo(function MemberOption({
  member,
  selected,
  onToggle,
}: {
  member: AvailableMember;
  selected: boolean;
  onToggle: (id: string) => void;
}) {
  return (
    <label
      data-testid="member-option"
      className="row gap-s"
      style={{
        padding: '4px 8px',
        borderRadius: 'var(--r-sm)',
        cursor: 'pointer',
        background: selected ? 'var(--info-bg)' : undefined,
      }}
    >
      <input
        type="checkbox"
        aria-label={`选择 ${member.display_name}`}
        checked={selected}
        onChange={() => onToggle(member.user_id)}
      />
      <span style={{ minWidth: 0 }}>{member.display_name}</span>
      <OneLine text={roleLabel(member.role)} className="dim" style={{ fontSize: 12 }} />
    </label>
  );
});

function MemberGroups({
  members,
  selected,
  onToggle,
}: {
  members: AvailableMember[];
  selected: string[];
  onToggle: (id: string) => void;
}) {
  const renderOption = useCallback(
    (m: AvailableMember) => (
      <MemberOption member={m} selected={selected.includes(m.user_id)} onToggle={onToggle} />
    ),
    [selected, onToggle],
  );
  // Each department's list keeps only the options near the visible part of the scrolling box.
  return (
    <div data-testid="member-groups" style={{ maxHeight: 220, overflowY: 'auto', marginTop: 8 }}>
      {groupMembersByDepartment(members).map((group) => (
        <div key={group.department} data-testid="member-group" style={{ marginBottom: 8 }}>
          <div className="muted" style={{ fontSize: 12, fontWeight: 600, margin: '4px 0' }}>
            {group.department}
          </div>
          <WindowedList
            items={group.members}
            itemKey={memberKey}
            rowHeight={OPTION_HEIGHT}
            renderItem={renderOption}
          />
        </div>
      ))}
    </div>
  );
}

export function MemberPicker({ invite, participants, canOfferOwner }: MemberPickerProps) {
  const { availableMembers, membersLoading, membersError, selectedMemberIds, toggleMember } = invite;
  const invitable = selectInvitableMembers(availableMembers, participants);
  return (
    <div data-testid="member-picker">
      <SelectedMembers members={availableMembers} selected={selectedMemberIds} onRemove={toggleMember} />
      <details open data-testid="member-picker-panel">
        <summary style={{ cursor: 'pointer', fontSize: 13 }}>选择成员（按部门，点击展开/收起）</summary>
        {membersLoading ? (
          <p className="muted">正在加载成员…</p>
        ) : membersError ? (
          <p style={{ color: 'var(--danger)' }}>加载失败：{membersError}</p>
        ) : invitable.length === 0 ? (
          <p className="muted">暂无可邀请成员</p>
        ) : (
          <MemberGroups members={invitable} selected={selectedMemberIds} onToggle={toggleMember} />
        )}
      </details>
      <div className="row gap-s" style={{ marginTop: 10 }}>
        <select
          className="input"
          aria-label="成员角色"
          style={{ maxWidth: 130 }}
          value={invite.inviteRole}
          onChange={(event) => invite.setInviteRole(event.target.value)}
        >
          <option value="editor">可编辑</option>
          <option value="viewer">仅查看</option>
          {canOfferOwner && <option value="owner">负责人</option>}
        </select>
        <button type="button" className="btn btn-primary btn-sm" onClick={invite.invite}>
          邀请成员
        </button>
      </div>
      <p className="dim" style={{ fontSize: 12, margin: '8px 0 0' }}>
        仅同公司、可跨部门；已加入的成员不再出现，后端会校验归属。
      </p>
      <MessageLine text={invite.inviteMsg} failureWord="邀请失败" />
    </div>
  );
}
