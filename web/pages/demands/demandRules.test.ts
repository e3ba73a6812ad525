import { describe, expect, it, vi } from 'vitest';
import type { AvailableMember, DemandParticipant } from '../../api/demandRecords';
import { demandRights, participantNameMap } from './demandRights';
import { detailStatusLabel } from './demandStatus';
import {
  groupMembersByDepartment,
  inviteInTurn,
  inviteSummary,
  selectInvitableMembers,
} from './memberSelection';

const participant = (user_id: string, role: string): DemandParticipant => ({ user_id, role, joined_at: '' });
const member = (user_id: string, department: string): AvailableMember => ({
  user_id,
  display_name: user_id.toUpperCase(),
  department,
  role: 'member',
  active: 1,
});

describe('demand rights', () => {
  const participants = [participant('u1', 'owner'), participant('u2', 'editor'), participant('u3', 'viewer')];
  it.each([
    ['owner participant', 'u1', 'u1', { canEdit: true, canSpeak: true, isOwner: true }],
    ['owner by the demand only', 'u9', 'u9', { canEdit: true, canSpeak: false, isOwner: true }],
    ['participant with the owner role', 'u1', 'u9', { canEdit: true, canSpeak: true, isOwner: true }],
    ['editor', 'u2', 'u1', { canEdit: true, canSpeak: true, isOwner: false }],
    ['viewer', 'u3', 'u1', { canEdit: false, canSpeak: true, isOwner: false }],
    ['non-participant', 'u4', 'u1', { canEdit: false, canSpeak: false, isOwner: false }],
    ['user not known yet', '', '', { canEdit: false, canSpeak: false, isOwner: false }],
  ])('%s', (_case, userId, ownerId, rights) => {
    expect(demandRights(userId, { owner_user_id: ownerId }, participants)).toEqual(rights);
  });

  it('rests on the participants alone when the demand failed to load', () => {
    expect(demandRights('u2', null, participants)).toMatchObject({ canEdit: true, canSpeak: true });
    expect(demandRights('u2', null, [])).toMatchObject({ canEdit: false, canSpeak: false });
  });

  it('names participants by role label and id; unknown roles show as they are', () => {
    expect(participantNameMap([participant('u1', 'owner'), participant('u5', 'guest')])).toEqual({
      u1: '负责人 u1',
      u5: 'guest u5',
    });
  });

  it.each([
    ['discussing', '讨论中'],
    ['paused', 'paused'],
    ['', '草稿'],
  ])('labels the status %j in the detail as %j', (status, label) => {
    expect(detailStatusLabel(status)).toBe(label);
  });
});

describe('member selection', () => {
  it('offers members with an id who have not joined, each once, grouped by department in order of first occurrence', () => {
    const available = [
      member('a', '研发部'),
      member('b', ' '),
      member('', '研发部'),
      member('c', '产品部'),
      member('d', ' 研发部 '),
      member('e', ''),
      member('a', '产品部'),
    ];
    const invitable = selectInvitableMembers(available, [participant('c', 'editor')]);
    expect(
      groupMembersByDepartment(invitable).map((g) => [g.department, g.members.map((m) => m.user_id)]),
    ).toEqual([
      ['研发部', ['a', 'd']],
      ['其他', ['b', 'e']],
    ]);
  });

  it('invites one after the other and counts refusals and failures as failed', async () => {
    const order: string[] = [];
    let running = 0;
    const invite = vi.fn(async (id: string) => {
      running += 1;
      expect(running).toBe(1);
      order.push(id);
      await Promise.resolve();
      running -= 1;
      if (id === 'x') throw new Error('down');
      return { ok: id !== 'b' };
    });
    expect(await inviteInTurn(['c', 'b', 'a', 'x'], invite)).toEqual({ added: 2, failed: 2 });
    expect(order).toEqual(['c', 'b', 'a', 'x']);
  });

  it.each([
    [{ added: 2, failed: 1 }, '已邀请 2 位成员，1 位失败'],
    [{ added: 3, failed: 0 }, '已邀请 3 位成员'],
    [{ added: 0, failed: 2 }, '邀请失败，2 位成员未能加入，请确认是同公司用户'],
  ])('summarises %j', (outcome, text) => {
    expect(inviteSummary(outcome)).toBe(text);
  });
});
