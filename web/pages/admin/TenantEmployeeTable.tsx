import { memo, useCallback } from 'react';
import type { TenantUser } from '../../api/tenantAdmin';
import { Icons } from '../../kit/Icons';
import { WindowedList } from '../../kit/WindowedList';
import { AdminEmpty, AdminTable } from './AdminTable';
import { DepartmentDropdown } from './DepartmentDropdown';
import { RoleBadge } from './RoleBadge';
import { activeStatusLabel, activeToggleLabel, departmentOptions, isTenantUserActive } from './tenantRules';

interface TenantEmployeeTableProps {
  users: TenantUser[];
  departments: string[];
  onUserDepartmentChange: (user: TenantUser, department: string) => void;
  onToggleActive: (user: TenantUser) => void;
  onRemoveUser: (user: TenantUser) => void;
}

type RowActions = Omit<TenantEmployeeTableProps, 'users'>;

/** A row's usual height: the department picker makes it a little taller than other console rows. */
const EMPLOYEE_ROW_HEIGHT = 58;
const userKey = (user: TenantUser) => user.user_id;

const EmployeeRow = memo(function EmployeeRow({
  user,
  departments,
  onUserDepartmentChange,
  onToggleActive,
  onRemoveUser,
}: RowActions & { user: TenantUser }) {
  const active = isTenantUserActive(user);
  const toggle = activeToggleLabel(active);
  const locked = user.role === 'platform_admin';
  return (
    <div className="tk-tr tk-admin-row" data-testid="employee-row">
      <b>{user.display_name}</b>
      <span className="dim">{user.phone}</span>
      <DepartmentDropdown
        value={user.department ?? ''}
        options={departmentOptions(departments, user.department ?? '')}
        onChange={(department) => onUserDepartmentChange(user, department)}
        label={`设置 ${user.display_name} 的部门`}
      />
      <span>
        <RoleBadge role={user.role} />
      </span>
      <span>
        <span className={active ? 'badge badge-success' : 'badge'}>{activeStatusLabel(active)}</span>
      </span>
      <span className="row" style={{ gap: 4 }}>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          aria-label={`${toggle}${user.display_name}`}
          disabled={locked}
          onClick={() => onToggleActive(user)}
        >
          {toggle}
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          aria-label={`移除 ${user.display_name}`}
          disabled={locked}
          onClick={() => onRemoveUser(user)}
        >
          移除
        </button>
      </span>
    </div>
  );
});

export function TenantEmployeeTable({
  users,
  departments,
  onUserDepartmentChange,
  onToggleActive,
  onRemoveUser,
}: TenantEmployeeTableProps) {
  const renderRow = useCallback(
    (user: TenantUser) => (
      <EmployeeRow
        user={user}
        departments={departments}
        onUserDepartmentChange={onUserDepartmentChange}
        onToggleActive={onToggleActive}
        onRemoveUser={onRemoveUser}
      />
    ),
    [departments, onUserDepartmentChange, onToggleActive, onRemoveUser],
  );
  if (users.length === 0) {
    return (
      <AdminEmpty>
        <Icons.Bot size={28} />
        <span> 暂无员工，用「邀请员工」或让员工凭邀请码自助注册</span>
      </AdminEmpty>
    );
  }
  return (
    <AdminTable headers={['员工', '手机号', '部门', '角色', '状态']}>
      <WindowedList items={users} itemKey={userKey} rowHeight={EMPLOYEE_ROW_HEIGHT} renderItem={renderRow} />
    </AdminTable>
  );
}
