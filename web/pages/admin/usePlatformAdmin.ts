// The state and actions of the platform administrator console. Every action ends with a notice;
// every successful one loads the console's data again.
import { useCallback, useState } from 'react';
import {
  createEnterprise,
  deleteUser,
  getPlatformOverview,
  listAllEnterprises,
  listAllUsers,
  rotateEnterpriseInvite,
  setEnterpriseActive,
  setUserActive,
  setUserRole,
  type ManagedEnterprise,
  type ManagedUser,
  type NewEnterprise,
  type PlatformOverview,
} from '../../api/platformAdmin';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { nameText } from '../../lib/cutText';
import { enterpriseIdFor, isEnterpriseEnabled, isManagedUserActive } from './platformRules';
import { useAdminConsole } from './useAdminConsole';
import { useRowAction, useRowLock } from './useRowLock';

export type PlatformTab = 'enterprises' | 'users';

const EMPTY_FORM: NewEnterprise = { id: '', name: '', short: '', industry: '', size: '' };
/** Said in place of an invite code that the answer to a creation does not hold. */
const CODE_NOT_GIVEN = '见后端返回';

interface PlatformData {
  overview: PlatformOverview | null;
  enterprises: ManagedEnterprise[];
  users: ManagedUser[];
  /** The list could not be had: its empty table says so. */
  enterprisesFailed: boolean;
  usersFailed: boolean;
}

async function fetchPlatformData(signal: AbortSignal): Promise<PlatformData> {
  const [overview, enterprises, users] = await Promise.all([
    getPlatformOverview(signal),
    listAllEnterprises(signal),
    listAllUsers(signal),
  ]);
  return {
    overview,
    enterprises: enterprises.items,
    users: users.items,
    enterprisesFailed: !enterprises.ok,
    usersFailed: !users.ok,
  };
}

const NO_DATA: PlatformData = {
  overview: null,
  enterprises: [],
  users: [],
  enterprisesFailed: false,
  usersFailed: false,
};

export const enterpriseLockKey = (enterprise: ManagedEnterprise) => `enterprise:${enterprise.id}`;
export const userLockKey = (user: ManagedUser) => `user:${user.user_id}`;

export function usePlatformAdmin() {
  const { data, loading, message, showMessage, finish } = useAdminConsole(fetchPlatformData, NO_DATA);
  const [tab, setTab] = useState<PlatformTab>('enterprises');
  const [formShown, setFormShown] = useState(false);
  const [form, setForm] = useState<NewEnterprise>(EMPTY_FORM);
  const rows = useRowLock();
  // Stable, so that a keystroke in the form draws the form, not the tables and figures beside it.
  const toggleForm = useCallback(() => setFormShown((shown) => !shown), []);
  const changeForm = useCallback(
    (field: keyof NewEnterprise, value: string) => setForm((fields) => ({ ...fields, [field]: value })),
    [],
  );

  // Locked while it runs: a double click sends one request.
  const creating = useSingleFlight(async () => {
    if (!form.id.trim() || !form.name.trim()) {
      showMessage('企业 ID 与名称必填');
      return;
    }
    const answer = await createEnterprise({ ...form, id: enterpriseIdFor(form.id) });
    if (answer.ok) {
      setFormShown(false);
      setForm(EMPTY_FORM);
    }
    finish(
      answer.ok,
      `企业已创建，邀请码：${answer.invite_code || CODE_NOT_GIVEN}`,
      `创建失败：${answer.error}`,
    );
  });

  const rotateInvite = useRowAction(rows.run, enterpriseLockKey, async (enterprise: ManagedEnterprise) => {
    if (!window.confirm(`轮换「${nameText(enterprise.name)}」的邀请码？旧码将立即失效。`)) return;
    const answer = await rotateEnterpriseInvite(enterprise.id);
    finish(answer.ok, `已生成新邀请码：${answer.invite_code || CODE_NOT_GIVEN}`, `轮换失败：${answer.error}`);
  });

  const toggleEnterprise = useRowAction(
    rows.run,
    enterpriseLockKey,
    async (enterprise: ManagedEnterprise) => {
      const enabled = isEnterpriseEnabled(enterprise);
      const answer = await setEnterpriseActive(enterprise.id, !enabled);
      finish(answer.ok, `已${enabled ? '停用' : '启用'}「${enterprise.name}」`, `操作失败：${answer.error}`);
    },
  );

  const toggleRole = useRowAction(rows.run, userLockKey, async (user: ManagedUser) => {
    const role = user.role === 'tenant_admin' ? 'member' : 'tenant_admin';
    const answer = await setUserRole(user.user_id, role);
    const label = role === 'tenant_admin' ? '企业管理员' : '普通成员';
    finish(answer.ok, `已将 ${user.display_name} 设为${label}`, `操作失败：${answer.error}`);
  });

  const toggleUser = useRowAction(rows.run, userLockKey, async (user: ManagedUser) => {
    const next = !isManagedUserActive(user);
    const verb = next ? '启用' : '停用';
    if (!window.confirm(`${verb}${nameText(user.display_name)}？`)) return;
    const answer = await setUserActive(user.user_id, next);
    finish(answer.ok, `已${verb}${user.display_name}`, `操作失败：${answer.error}`);
  });

  const removeUser = useRowAction(rows.run, userLockKey, async (user: ManagedUser) => {
    if (!window.confirm(`移除 ${nameText(user.display_name)}？数据保留（软删除）。`)) return;
    const answer = await deleteUser(user.user_id);
    finish(answer.ok, `已移除 ${user.display_name}`, `移除失败：${answer.error}`);
  });

  return {
    ...data,
    loading,
    tab,
    message,
    formShown,
    form,
    busyRows: rows.busy,
    onTab: setTab,
    onToggleForm: toggleForm,
    onFormChange: changeForm,
    onCreate: creating.run,
    onRotateInvite: rotateInvite,
    onToggleEnterprise: toggleEnterprise,
    onToggleRole: toggleRole,
    onToggleUser: toggleUser,
    onRemoveUser: removeUser,
  };
}
