// The platform console's user tab: every user of every enterprise, with role and access actions.
// Platform administrators' own rows carry none.
import { memo, useCallback } from 'react';
import type { ManagedUser } from '../../api/platformAdmin';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { ADMIN_ROW_HEIGHT, AdminEmpty, AdminTable, CutCell, rowButtonState } from './AdminTable';
import { RoleBadge } from './RoleBadge';
import { isManagedUserActive } from './platformRules';
import { userLockKey } from './usePlatformAdmin';
import { useRowKeys } from './useRowKeys';

interface PlatformUsersTabProps {
  users: ManagedUser[];
  usersFailed: boolean;
  /** No load has answered yet: the list is not known to be empty. */
  loading: boolean;
  busyRows: ReadonlySet<string>;
  onToggleRole: (user: ManagedUser) => void;
  onToggleUser: (user: ManagedUser) => void;
  onRemoveUser: (user: ManagedUser) => void;
}

type RowActions = Pick<PlatformUsersTabProps, 'onToggleRole' | 'onToggleUser' | 'onRemoveUser'>;

const NO_ID = '这位用户缺少 ID，无法操作';
const userId = (user: ManagedUser) => user.user_id;

const UserRow = memo(function UserRow({
  user,
  busy,
  onToggleRole,
  onToggleUser,
  onRemoveUser,
}: RowActions & { user: ManagedUser; busy: boolean }) {
  const active = isManagedUserActive(user);
  const buttons = rowButtonState(user.user_id, busy, NO_ID);
  return (
    <div className="tk-tr tk-admin-row" data-testid="user-row">
      <span className="cut" title={`${user.display_name} ${user.phone}`}>
        {cutText(user.display_name)}
        <span className="dim" style={{ fontSize: 12 }}>
          {' '}
          {cutText(user.phone)}
        </span>
      </span>
      <CutCell className="dim" text={user.tenant_id} />
      <CutCell className="dim" text={user.department} />
      <span>
        <RoleBadge role={user.role} />
      </span>
      <span>
        <span className={active ? 'badge badge-success' : 'badge'}>{active ? '正常' : '已停用'}</span>
      </span>
      <span className="row" style={{ gap: 4 }}>
        {user.role !== 'platform_admin' && (
          <>
            <button
              type="button"
              className="btn btn-ghost btn-sm"
              {...buttons}
              onClick={() => onToggleRole(user)}
            >
              {user.role === 'tenant_admin' ? '降为成员' : '设为管理员'}
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-sm"
              {...buttons}
              onClick={() => onToggleUser(user)}
            >
              {active ? '停用' : '启用'}
            </button>
            <button
              type="button"
              className="btn btn-ghost btn-sm"
              {...buttons}
              onClick={() => onRemoveUser(user)}
            >
              移除
            </button>
          </>
        )}
      </span>
    </div>
  );
});

export function PlatformUsersTab({
  users,
  usersFailed,
  loading,
  busyRows,
  onToggleRole,
  onToggleUser,
  onRemoveUser,
}: PlatformUsersTabProps) {
  const itemKey = useRowKeys(users, userId);
  const renderRow = useCallback(
    (user: ManagedUser) => (
      <UserRow
        user={user}
        busy={busyRows.has(userLockKey(user))}
        onToggleRole={onToggleRole}
        onToggleUser={onToggleUser}
        onRemoveUser={onRemoveUser}
      />
    ),
    [busyRows, onToggleRole, onToggleUser, onRemoveUser],
  );
  if (users.length === 0) {
    return (
      <AdminEmpty failed={usersFailed} loading={loading}>
        暂无用户
      </AdminEmpty>
    );
  }
  return (
    <AdminTable headers={['员工', '企业', '部门', '角色', '状态']}>
      <WindowedList items={users} itemKey={itemKey} rowHeight={ADMIN_ROW_HEIGHT} renderItem={renderRow} />
    </AdminTable>
  );
}
