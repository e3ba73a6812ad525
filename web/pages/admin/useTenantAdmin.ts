// The state and actions of the enterprise administrator console. Every action ends with a notice;
// every successful one loads the console's data again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteTenantDepartment, listTenantDepartments, renameTenantDepartment } from '../../api/departments';
import {
  createTenantDepartment,
  getTenantEnterprise,
  inviteTenantUser,
  listTenantUsers,
  removeTenantUser,
  rotateTenantInvite,
  setTenantUserActive,
  setTenantUserDepartment,
  type TenantEnterprise,
  type TenantUser,
} from '../../api/tenantAdmin';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { nameText } from '../../lib/cutText';
import { copyToClipboard } from './clipboard';
import { activeToggleLabel, isMobilePhone, isTenantUserActive, maskPhone } from './tenantRules';
import { useAdminConsole } from './useAdminConsole';
import { useRowAction, useRowLock } from './useRowLock';

export interface InviteFields {
  phone: string;
  department: string;
  display_name: string;
}

const EMPTY_INVITE: InviteFields = { phone: '', department: '', display_name: '' };
const COPIED_MARK_MS = 2000;
/** Said in place of a new invite code that the answer does not hold. */
const CODE_NOT_GIVEN = '见后端返回';

interface TenantData {
  enterprise: TenantEnterprise | null;
  departments: string[];
  users: TenantUser[];
  /** What could not be had: the card and the empty lists say so. */
  enterpriseFailed: boolean;
  departmentsFailed: boolean;
  usersFailed: boolean;
}

async function fetchTenantData(signal: AbortSignal): Promise<TenantData> {
  const [ent, deps, people] = await Promise.all([
    getTenantEnterprise(signal),
    listTenantDepartments(signal),
    listTenantUsers(signal),
  ]);
  return {
    enterprise: ent.enterprise,
    departments: deps.items,
    users: people.items,
    enterpriseFailed: !ent.enterprise,
    departmentsFailed: !deps.ok,
    usersFailed: !people.ok,
  };
}

const NO_DATA: TenantData = {
  enterprise: null,
  departments: [],
  users: [],
  enterpriseFailed: false,
  departmentsFailed: false,
  usersFailed: false,
};

export const departmentLockKey = (name: string) => `department:${name}`;
export const userLockKey = (user: TenantUser) => `user:${user.user_id}`;

export function useTenantAdmin() {
  const { data, loading, message, showMessage, finish } = useAdminConsole(fetchTenantData, NO_DATA);
  const [newDepartment, setNewDepartment] = useState('');
  const [inviteShown, setInviteShown] = useState(false);
  const [invite, setInvite] = useState<InviteFields>(EMPTY_INVITE);
  const [copiedKey, setCopiedKey] = useState('');
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>();
  const rows = useRowLock();

  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  // The handlers below stay the same functions, so that a keystroke in one form draws that form only.
  const copy = useCallback(
    async (value: string, key: string) => {
      if (!(await copyToClipboard(value))) {
        showMessage('复制失败：当前环境不允许访问剪贴板，请手动选中复制');
        return;
      }
      setCopiedKey(key);
      showMessage('已复制到剪贴板');
      clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => setCopiedKey(''), COPIED_MARK_MS);
    },
    [showMessage],
  );
  const toggleInvite = useCallback(() => setInviteShown((shown) => !shown), []);
  const changeInviteField = useCallback(
    (field: keyof InviteFields, value: string) => setInvite((fields) => ({ ...fields, [field]: value })),
    [],
  );

  // The page-wide actions are locked while they run: a double click sends one request.
  const rotating = useSingleFlight(async () => {
    if (!window.confirm('轮换本企业邀请码？旧码立即失效，请用新码让新员工注册。')) return;
    const answer = await rotateTenantInvite();
    finish(answer.ok, `新邀请码：${answer.invite_code || CODE_NOT_GIVEN}`, `轮换失败：${answer.error}`);
  });

  const adding = useSingleFlight(async () => {
    const name = newDepartment.trim();
    if (!name) {
      showMessage('请输入部门名称');
      return;
    }
    const answer = await createTenantDepartment(name);
    if (answer.ok) setNewDepartment('');
    finish(answer.ok, `已添加部门：${name}`, `添加失败：${answer.error}`);
  });

  const inviting = useSingleFlight(async () => {
    const phone = invite.phone.trim();
    if (!isMobilePhone(phone)) {
      showMessage('请输入正确的 11 位手机号');
      return;
    }
    const department = invite.department.trim();
    const displayName = invite.display_name.trim();
    const answer = await inviteTenantUser({
      phone,
      ...(department && { department }),
      ...(displayName && { display_name: displayName }),
    });
    if (answer.ok) {
      setInviteShown(false);
      setInvite(EMPTY_INVITE);
    }
    finish(
      answer.ok,
      `已邀请 ${maskPhone(phone)}，员工凭本人手机号+验证码+企业邀请码登录`,
      `邀请失败：${answer.error}`,
    );
  });

  const renameDepartment = useRowAction(rows.run, departmentLockKey, async (name: string) => {
    // the question names the department cut for the dialog; the field holds its whole name
    const typed = window.prompt(`将部门「${nameText(name)}」改名为：`, name);
    if (typed === null) return;
    const next = typed.trim();
    if (!next || next === name) return;
    const answer = await renameTenantDepartment(name, next);
    finish(answer.ok, `已将部门「${name}」改名为「${next}」`, answer.ok ? '' : `改名失败：${answer.error}`);
  });

  const deleteDepartment = useRowAction(rows.run, departmentLockKey, async (name: string) => {
    if (!window.confirm(`删除部门「${nameText(name)}」？如有员工在此部门，请先把他们调到其它部门。`)) return;
    const answer = await deleteTenantDepartment(name);
    if (!answer.ok && answer.code === 'department_in_use') {
      showMessage(`无法删除「${name}」：仍有员工在此部门，请先把他们调到其它部门。`);
      return;
    }
    finish(answer.ok, `已删除部门：${name}`, answer.ok ? '' : `删除失败：${answer.error}`);
  });

  const changeUserDepartment = useRowAction(
    rows.run,
    userLockKey,
    async (user: TenantUser, department: string) => {
      const answer = await setTenantUserDepartment(user.user_id, department);
      finish(
        answer.ok,
        `已将 ${user.display_name} 调整到 ${department || '未分配'}`,
        `调整失败：${answer.error}`,
      );
    },
  );

  const toggleActive = useRowAction(rows.run, userLockKey, async (user: TenantUser) => {
    const active = isTenantUserActive(user);
    const verb = activeToggleLabel(active);
    const warning = active ? '停用后其会话立即失效，需管理员重新启用。' : '';
    if (!window.confirm(`${verb}${nameText(user.display_name)}？${warning}`)) return;
    const answer = await setTenantUserActive(user.user_id, !active);
    finish(answer.ok, `已${verb}${user.display_name}`, `操作失败：${answer.error}`);
  });

  const removeUser = useRowAction(rows.run, userLockKey, async (user: TenantUser) => {
    if (!window.confirm(`移除员工 ${nameText(user.display_name)}？该员工将无法登录，数据保留（软删除）。`))
      return;
    const answer = await removeTenantUser(user.user_id);
    finish(answer.ok, `已移除 ${user.display_name}`, `移除失败：${answer.error}`);
  });

  return {
    ...data,
    loading,
    newDepartment,
    inviteShown,
    invite,
    message,
    copiedKey,
    busyRows: rows.busy,
    onNewDepartmentChange: setNewDepartment,
    onAddDepartment: adding.run,
    onRenameDepartment: renameDepartment,
    onDeleteDepartment: deleteDepartment,
    onUserDepartmentChange: changeUserDepartment,
    onToggleInvite: toggleInvite,
    onInviteFieldChange: changeInviteField,
    onInvite: inviting.run,
    onToggleActive: toggleActive,
    onRemoveUser: removeUser,
    onRotateInvite: rotating.run,
    onCopy: copy,
  };
}
