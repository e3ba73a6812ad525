// The platform console's user tab: every user of every enterprise, with role and access actions.
// Platform administrators' own rows carry none.
import { memo, useCallback } from 'react';
import type { ManagedUser } from '../../api/platformAdmin';
import { WindowedList } from '../../kit/WindowedList';
import { ADMIN_ROW_HEIGHT, AdminEmpty, AdminTable } from './AdminTable';
import { RoleBadge } from './RoleBadge';
import { isManagedUserActive } from './platformRules';

interface PlatformUsersTabProps {
  users: ManagedUser[];
  onToggleRole: (user: ManagedUser) => void;
  onToggleUser: (user: ManagedUser) => void;
  onRemoveUser: (user: ManagedUser) => void;
}

const userKey = (user: ManagedUser) => user.user_id;

const UserRow = memo(function UserRow({
  user,
  onToggleRole,
  onToggleUser,
  onRemoveUser,
}: Omit<PlatformUsersTabProps, 'users'> & { user: ManagedUser }) {
  const active = isManagedUserActive(user);
  return (
    <div className="tk-tr tk-admin-row" data-testid="user-row">
      <span>
        {user.display_name}
        <span className="dim" style={{ fontSize: 12 }}>
          {' '}
          {user.phone}
        </span>
      </span>
      <span className="dim">{user.tenant_id}</span>
      <span className="dim">{user.department}</span>
      <span>
        <RoleBadge role={user.role} />
      </span>
      <span>
        <span className={active ? 'badge badge-success' : 'badge'}>{active ? '正常' : '已停用'}</span>
      </span>
      <span className="row" style={{ gap: 4 }}>
        {user.role !== 'platform_admin' && (
          <>
            <button type="button" className="btn btn-ghost btn-sm" onClick={() => onToggleRole(user)}>
              {user.role === 'tenant_admin' ? '降为成员' : '设为管理员'}
            </button>
            <button type="button" className="btn btn-ghost btn-sm" onClick={() => onToggleUser(user)}>
              {active ? '停用' : '启用'}
            </button>
            <button type="button" className="btn btn-ghost btn-sm" onClick={() => onRemoveUser(user)}>
              移除
            </button>
          </>
        )}
      </span>
    </div>
  );
});

export function PlatformUsersTab({ users, onToggleRole, onToggleUser, onRemoveUser }: PlatformUsersTabProps) {
  const renderRow = useCallback(
    (user: ManagedUser) => (
      <UserRow
        user={user}
        onToggleRole={onToggleRole}
        onToggleUser={onToggleUser}
        onRemoveUser={onRemoveUser}
      />
    ),
    [onToggleRole, onToggleUser, onRemoveUser],
  );
  if (users.length === 0) {
    return <AdminEmpty>暂无用户</AdminEmpty>;
  }
  return (
    <AdminTable headers={['员工', '企业', '部门', '角色', '状态']}>
      <WindowedList items={users} itemKey={userKey} rowHeight={ADMIN_ROW_HEIGHT} renderItem={renderRow} />
    </AdminTable>
  );
}
