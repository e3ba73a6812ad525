// The platform console's user tab: every user of every enterprise, with role and access actions.
// Platform administrators' own rows carry none.
import type { ManagedUser } from '../../api/platformAdmin';
import { RoleBadge } from './RoleBadge';
import { isManagedUserActive } from './platformRules';

interface PlatformUsersTabProps {
  users: ManagedUser[];
  onToggleRole: (user: ManagedUser) => void;
  onToggleUser: (user: ManagedUser) => void;
  onRemoveUser: (user: ManagedUser) => void;
}

export function PlatformUsersTab({ users, onToggleRole, onToggleUser, onRemoveUser }: PlatformUsersTabProps) {
  if (users.length === 0) {
    return (
      <div className="glass tk-empty dim" style={{ borderRadius: 'var(--r-lg)' }}>
        暂无用户
      </div>
    );
  }
  return (
    <div className="glass tk-table">
      <div className="tk-tr tk-th">
        <span>员工</span>
        <span>企业</span>
        <span>部门</span>
        <span>角色</span>
        <span>状态</span>
        <span />
      </div>
      {users.map((user) => {
        const active = isManagedUserActive(user);
        return (
          <div key={user.user_id} className="tk-tr" data-testid="user-row">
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
      })}
    </div>
  );
}
