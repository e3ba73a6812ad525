// What the enterprise administrator sees: enterprise card, departments, the invite form and the
// employee table. Stateless: every value comes in as a property, every act goes out as a callback.
import type { TenantEnterprise, TenantUser } from '../../api/tenantAdmin';
import { AdminHead } from './AdminHead';
import { TenantDepartmentCard } from './TenantDepartmentCard';
import { TenantEmployeeTable } from './TenantEmployeeTable';
import { TenantEnterpriseCard } from './TenantEnterpriseCard';
import { TenantInviteForm } from './TenantInviteForm';
import { tenantEmployeeCount } from './tenantRules';
import type { InviteFields } from './useTenantAdmin';

export interface TenantAdminViewProps {
  enterprise?: TenantEnterprise | null;
  departments?: string[];
  users?: TenantUser[];
  enterpriseFailed?: boolean;
  departmentsFailed?: boolean;
  usersFailed?: boolean;
  /** No load has answered yet: the lists are not known to be empty nor the count zero. */
  loading?: boolean;
  /** The lock keys of the rows whose action runs. */
  busyRows?: ReadonlySet<string>;
  newDepartment?: string;
  inviteShown?: boolean;
  invite?: InviteFields;
  message?: string;
  copiedKey?: string;
  onNewDepartmentChange?: (text: string) => void;
  onAddDepartment?: () => void;
  onRenameDepartment?: (name: string) => void;
  onDeleteDepartment?: (name: string) => void;
  onUserDepartmentChange?: (user: TenantUser, department: string) => void;
  onToggleInvite?: () => void;
  onInviteFieldChange?: (field: keyof InviteFields, value: string) => void;
  onInvite?: () => void;
  onToggleActive?: (user: TenantUser) => void;
  onRemoveUser?: (user: TenantUser) => void;
  onRotateInvite?: () => void;
  onCopy?: (value: string, key: string) => void;
}

const NONE: never[] = [];
const NO_ROWS: ReadonlySet<string> = new Set();
const NO_INVITE: InviteFields = { phone: '', department: '', display_name: '' };
const nothing = () => {};

export function TenantAdminView({
  enterprise = null,
  departments = NONE,
  users = NONE,
  enterpriseFailed = false,
  departmentsFailed = false,
  usersFailed = false,
  loading = false,
  busyRows = NO_ROWS,
  newDepartment = '',
  inviteShown = false,
  invite = NO_INVITE,
  message = '',
  copiedKey = '',
  onNewDepartmentChange = nothing,
  onAddDepartment = nothing,
  onRenameDepartment = nothing,
  onDeleteDepartment = nothing,
  onUserDepartmentChange = nothing,
  onToggleInvite = nothing,
  onInviteFieldChange = nothing,
  onInvite = nothing,
  onToggleActive = nothing,
  onRemoveUser = nothing,
  onRotateInvite = nothing,
  onCopy = nothing,
}: TenantAdminViewProps) {
  return (
    <div className="admin-page">
      <AdminHead
        title="企业管理后台"
        subtitle="本企业邀请码 · 部门 · 员工管理（仅本企业数据）"
        message={message}
      />
      <TenantEnterpriseCard
        enterprise={enterprise}
        failed={enterpriseFailed}
        employeeCount={tenantEmployeeCount(enterprise, users, usersFailed || loading)}
        copiedKey={copiedKey}
        onCopy={onCopy}
        onRotateInvite={onRotateInvite}
      />
      <TenantDepartmentCard
        departments={departments}
        failed={departmentsFailed}
        loading={loading}
        busyRows={busyRows}
        newDepartment={newDepartment}
        onNewDepartmentChange={onNewDepartmentChange}
        onAddDepartment={onAddDepartment}
        onRenameDepartment={onRenameDepartment}
        onDeleteDepartment={onDeleteDepartment}
      />
      <button
        type="button"
        className="btn btn-primary btn-sm"
        onClick={onToggleInvite}
        style={{ marginBottom: 12 }}
      >
        {inviteShown ? '取消' : '+ 邀请员工'}
      </button>
      {inviteShown && (
        <TenantInviteForm
          invite={invite}
          departments={departments}
          onInviteFieldChange={onInviteFieldChange}
          onInvite={onInvite}
        />
      )}
      <TenantEmployeeTable
        users={users}
        failed={usersFailed}
        loading={loading}
        busyRows={busyRows}
        departments={departments}
        onUserDepartmentChange={onUserDepartmentChange}
        onToggleActive={onToggleActive}
        onRemoveUser={onRemoveUser}
      />
    </div>
  );
}
