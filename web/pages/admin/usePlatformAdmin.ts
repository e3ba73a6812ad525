// The state and actions of the platform administrator console. Every action ends with a notice;
// every successful one loads the console's data again.
import { readManagedEnterprises, readManagedUsers, readPlatformOverview } from './adminRecords';
import { useState } from 'react';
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
import { enterpriseIdFor, isEnterpriseEnabled, isManagedUserActive } from './platformRules';
import { useAdminConsole } from './useAdminConsole';

export type PlatformTab = 'enterprises' | 'users';

const EMPTY_FORM: NewEnterprise = { id: '', name: '', short: '', industry: '', size: '' };

interface PlatformData {
  overview: PlatformOverview | null;
  enterprises: ManagedEnterprise[];
  users: ManagedUser[];
}

async function fetchPlatformData(): Promise<PlatformData> {
  const [overview, ents, people] = await Promise.all([
    getPlatformOverview(),
    listAllEnterprises(),
    listAllUsers(),
  ]);
  return {
    overview: readPlatformOverview(overview),
    enterprises: readManagedEnterprises(ents.items),
    users: readManagedUsers(people.items),
  };
}

const NO_DATA: PlatformData = { overview: null, enterprises: [], users: [] };

export function usePlatformAdmin() {
  const { data, message, showMessage, finish } = useAdminConsole(fetchPlatformData, NO_DATA);
  const [tab, setTab] = useState<PlatformTab>('enterprises');
  const [formShown, setFormShown] = useState(false);
  const [form, setForm] = useState<NewEnterprise>(EMPTY_FORM);

  const create = async () => {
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
      `企业已创建，邀请码：${answer.invite_code || '见后端返回'}`,
      `创建失败：${answer.error ?? ''}`,
    );
  };

  const rotateInvite = async (enterprise: ManagedEnterprise) => {
    if (!window.confirm(`轮换「${enterprise.name}」的邀请码？旧码将立即失效。`)) return;
    const answer = await rotateEnterpriseInvite(enterprise.id);
    finish(answer.ok, `已生成新邀请码：${answer.invite_code ?? ''}`, `轮换失败：${answer.error ?? ''}`);
  };

  const toggleEnterprise = async (enterprise: ManagedEnterprise) => {
    const enabled = isEnterpriseEnabled(enterprise);
    const answer = await setEnterpriseActive(enterprise.id, !enabled);
    finish(
      answer.ok,
      `已${enabled ? '停用' : '启用'}「${enterprise.name}」`,
      `操作失败：${answer.error ?? ''}`,
    );
  };

  const toggleRole = async (user: ManagedUser) => {
    const role = user.role === 'tenant_admin' ? 'member' : 'tenant_admin';
    const answer = await setUserRole(user.user_id, role);
    const label = role === 'tenant_admin' ? '企业管理员' : '普通成员';
    finish(answer.ok, `已将 ${user.display_name} 设为${label}`, `操作失败：${answer.error ?? ''}`);
  };

  const toggleUser = async (user: ManagedUser) => {
    const next = !isManagedUserActive(user);
    const verb = next ? '启用' : '停用';
    if (!window.confirm(`${verb}${user.display_name}？`)) return;
    const answer = await setUserActive(user.user_id, next);
    finish(answer.ok, `已${verb}${user.display_name}`, `操作失败：${answer.error ?? ''}`);
  };

  const removeUser = async (user: ManagedUser) => {
    if (!window.confirm(`移除 ${user.display_name}？数据保留（软删除）。`)) return;
    const answer = await deleteUser(user.user_id);
    finish(answer.ok, `已移除 ${user.display_name}`, `移除失败：${answer.error ?? ''}`);
  };

  // Each action is locked while it runs: a double click sends one request.
  const creating = useSingleFlight(create);
  const rotating = useSingleFlight(rotateInvite);
  const switchingEnterprise = useSingleFlight(toggleEnterprise);
  const switchingRole = useSingleFlight(toggleRole);
  const switchingUser = useSingleFlight(toggleUser);
  const removing = useSingleFlight(removeUser);

  return {
    ...data,
    tab,
    message,
    formShown,
    form,
    onTab: setTab,
    onToggleForm: () => setFormShown((shown) => !shown),
    onFormChange: (field: keyof NewEnterprise, value: string) =>
      setForm((fields) => ({ ...fields, [field]: value })),
    onCreate: creating.run,
    onRotateInvite: rotating.run,
    onToggleEnterprise: switchingEnterprise.run,
    onToggleRole: switchingRole.run,
    onToggleUser: switchingUser.run,
    onRemoveUser: removing.run,
  };
}
