import { panelStyle, panelTitleStyle } from './adminStyles';

interface TenantDepartmentCardProps {
  departments: string[];
  newDepartment: string;
  onNewDepartmentChange: (text: string) => void;
  onAddDepartment: () => void;
  onRenameDepartment: (name: string) => void;
  onDeleteDepartment: (name: string) => void;
}

const smallButton = { border: 'none', background: 'transparent', color: 'inherit', padding: '0 2px' };

export function TenantDepartmentCard({
  departments,
  newDepartment,
  onNewDepartmentChange,
  onAddDepartment,
  onRenameDepartment,
  onDeleteDepartment,
}: TenantDepartmentCardProps) {
  return (
    <section className="glass" style={panelStyle}>
      <h3 style={panelTitleStyle}>部门管理</h3>
      <div className="row gap-s" style={{ flexWrap: 'wrap', marginBottom: 12 }}>
        {departments.length === 0 ? (
          <span className="dim">暂无部门</span>
        ) : (
          departments.map((name) => (
            <span key={name} className="badge badge-info">
              {name}
              <button
                type="button"
                title="改名"
                aria-label={`重命名部门 ${name}`}
                data-testid={`rename-dept-${name}`}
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
                style={smallButton}
                onClick={() => onDeleteDepartment(name)}
              >
                ×
              </button>
            </span>
          ))
        )}
      </div>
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
