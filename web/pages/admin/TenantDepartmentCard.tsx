import { memo } from 'react';
import { LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { panelStyle, panelTitleStyle } from './adminStyles';
import { departmentLockKey } from './useTenantAdmin';

interface TenantDepartmentCardProps {
  departments: string[];
  /** The list could not be had: its empty text says so. */
  failed: boolean;
  /** No load has answered yet: the list is not known to be empty. */
  loading: boolean;
  busyRows: ReadonlySet<string>;
  newDepartment: string;
  onNewDepartmentChange: (text: string) => void;
  onAddDepartment: () => void;
  onRenameDepartment: (name: string) => void;
  onDeleteDepartment: (name: string) => void;
}

const smallButton = {
  flex: 'none',
  border: 'none',
  background: 'transparent',
  color: 'inherit',
  padding: '0 2px',
};

type DepartmentBadgesProps = Pick<
  TenantDepartmentCardProps,
  'departments' | 'failed' | 'loading' | 'busyRows' | 'onRenameDepartment' | 'onDeleteDepartment'
>;

/** The departments, drawn again only when they or their actions change: typing a name leaves them be. */
const DepartmentBadges = memo(function DepartmentBadges({
  departments,
  failed,
  loading,
  busyRows,
  onRenameDepartment,
  onDeleteDepartment,
}: DepartmentBadgesProps) {
  const keys = uniqueKeys(departments);
  return (
    <div className="row gap-s" style={{ flexWrap: 'wrap', marginBottom: 12 }}>
      {departments.length === 0 ? (
        <>
          <span className="dim">{loading ? STILL_LOADING_TEXT : '暂无部门'}</span>
          <LoadFailedLine failed={failed} />
        </>
      ) : (
        departments.map((name, index) => {
          const busy = busyRows.has(departmentLockKey(name));
          return (
            <span key={keys[index]} className="badge badge-info">
              <span className="cut" title={name} style={{ minWidth: 0 }}>
                {cutText(name)}
              </span>
              <button
                type="button"
                title="改名"
                aria-label={`重命名部门 ${name}`}
                data-testid={`rename-dept-${name}`}
                disabled={busy}
                style={smallButton}
                onClick={() => onRenameDepartment(name)}
              >
                ✎
              </button>
              <button
                type="button"
                title="删除"
                aria-label={`删除部门 ${name}`}
                data-testid={`delete-dept-${name}`}
                disabled={busy}
                style={smallButton}
                onClick={() => onDeleteDepartment(name)}
              >
                ×
              </button>
            </span>
          );
        })
      )}
    </div>
  );
});

export function TenantDepartmentCard({
  departments,
  failed,
  loading,
  busyRows,
  newDepartment,
  onNewDepartmentChange,
  onAddDepartment,
  onRenameDepartment,
  onDeleteDepartment,
}: TenantDepartmentCardProps) {
  return (
    <section className="glass" style={panelStyle}>
      <h3 style={panelTitleStyle}>部门管理</h3>
      <DepartmentBadges
        departments={departments}
        failed={failed}
        loading={loading}
        busyRows={busyRows}
        onRenameDepartment={onRenameDepartment}
        onDeleteDepartment={onDeleteDepartment}
      />
      <div className="row gap-s" style={{ maxWidth: 420 }}>
        <input
          className="input"
          placeholder="新部门名称"
          value={newDepartment}
          onChange={(event) => onNewDepartmentChange(event.target.value)}
          style={{ padding: '8px 12px' }}
        />
        <button
          type="button"
          className="btn btn-primary btn-sm"
          onClick={onAddDepartment}
          style={{ flex: 'none' }}
        >
          添加
        </button>
      </div>
    </section>
  );
}
