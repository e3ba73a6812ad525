import { memo, useCallback } from 'react';
import type { TenantUser } from '../../api/tenantAdmin';
import { Icons } from '../../kit/Icons';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { AdminEmpty, AdminTable, CutCell, rowButtonState } from './AdminTable';
import { DepartmentDropdown } from './DepartmentDropdown';
import { RoleBadge } from './RoleBadge';
import { activeStatusLabel, activeToggleLabel, departmentOptions, isTenantUserActive } from './tenantRules';
import { userLockKey } from './useTenantAdmin';
import { useRowKeys } from './useRowKeys';

interface TenantEmployeeTableProps {
  users: TenantUser[];
  /** The list could not be had: its empty text says so. */
  failed: boolean;
  /** No load has answered yet: the list is not known to be empty. */
  loading: boolean;
  busyRows: ReadonlySet<string>;
  departments: string[];
  onUserDepartmentChange: (user: TenantUser, department: string) => void;
  onToggleActive: (user: TenantUser) => void;
  onRemoveUser: (user: TenantUser) => void;
}

type RowActions = Pick<
  TenantEmployeeTableProps,
  'departments' | 'onUserDepartmentChange' | 'onToggleActive' | 'onRemoveUser'
>;

/** A row's usual height: the department picker makes it a little taller than other console rows. */
const EMPLOYEE_ROW_HEIGHT = 58;
const NO_ID = '这位员工缺少 ID，无法操作';
const userId = (user: TenantUser) => user.user_id;

const EmployeeRow = memo(function EmployeeRow({
  user,
  busy,
  departments,
  onUserDepartmentChange,
  onToggleActive,
  onRemoveUser,
}: RowActions & { user: TenantUser; busy: boolean }) {
  const active = isTenantUserActive(user);
  const toggle = activeToggleLabel(active);
  const buttons = rowButtonState(user.user_id, busy, NO_ID);
  // Platform administrators' rows keep their access as it is.
  const locked = user.role === 'platform_admin';
  return (
    <div className="tk-tr tk-admin-row" data-testid="employee-row">
      <b className="cut" title={user.display_name}>
        {cutText(user.display_name)}
      </b>
      <CutCell className="dim" text={user.phone} />
      <DepartmentDropdown
        value={user.department}
        options={departmentOptions(departments, user.department)}
        onChange={(department) => onUserDepartmentChange(user, department)}
        label={`设置 ${user.display_name} 的部门`}
        {...buttons}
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
          {...buttons}
          disabled={locked || buttons.disabled}
          onClick={() => onToggleActive(user)}
        >
          {toggle}
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          aria-label={`移除 ${user.display_name}`}
          {...buttons}
          disabled={locked || buttons.disabled}
          onClick={() => onRemoveUser(user)}
        >
          移除
        </button>
      </span>
    </div>
  );
});

/** Drawn again only when the users, their departments or their actions change. */
export const TenantEmployeeTable = memo(function TenantEmployeeTable({
  users,
  failed,
  loading,
  busyRows,
  departments,
  onUserDepartmentChange,
  onToggleActive,
  onRemoveUser,
}: TenantEmployeeTableProps) {
  const itemKey = useRowKeys(users, userId);
  const renderRow = useCallback(
    (user: TenantUser) => (
      <EmployeeRow
        user={user}
        busy={busyRows.has(userLockKey(user))}
        departments={departments}
        onUserDepartmentChange={onUserDepartmentChange}
        onToggleActive={onToggleActive}
        onRemoveUser={onRemoveUser}
      />
    ),
    [busyRows, departments, onUserDepartmentChange, onToggleActive, onRemoveUser],
  );
  if (users.length === 0) {
    return (
      <AdminEmpty failed={failed} loading={loading}>
        <Icons.Bot size={28} />
        <span> 暂无员工，用「邀请员工」或让员工凭邀请码自助注册</span>
      </AdminEmpty>
    );
  }
  return (
    <AdminTable headers={['员工', '手机号', '部门', '角色', '状态']}>
      <WindowedList items={users} itemKey={itemKey} rowHeight={EMPLOYEE_ROW_HEIGHT} renderItem={renderRow} />
    </AdminTable>
  );
});
