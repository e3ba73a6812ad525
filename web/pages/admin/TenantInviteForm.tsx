import { useId } from 'react';
import { panelStyle } from './adminStyles';
import type { InviteFields } from './useTenantAdmin';

interface TenantInviteFormProps {
  invite: InviteFields;
  departments: string[];
  onInviteFieldChange: (field: keyof InviteFields, value: string) => void;
  onInvite: () => void;
}

const FIELDS: { field: keyof InviteFields; label: string; placeholder: string }[] = [
  { field: 'phone', label: '手机号（员工本人）', placeholder: '11 位手机号' },
  { field: 'display_name', label: '姓名', placeholder: '选填' },
  { field: 'department', label: '部门', placeholder: '选填，可从已有部门选择' },
];

export function TenantInviteForm({
  invite,
  departments,
  onInviteFieldChange,
  onInvite,
}: TenantInviteFormProps) {
  const id = useId();
  const suggestions = `${id}-departments`;
  return (
    <section className="glass" style={{ ...panelStyle, maxWidth: 560 }}>
      {FIELDS.map(({ field, label, placeholder }) => (
        <div key={field} style={{ marginBottom: 12 }}>
          <label className="field-label" htmlFor={`${id}-${field}`}>
            {label}
          </label>
          <input
            id={`${id}-${field}`}
            className="input"
            placeholder={placeholder}
            value={invite[field]}
            list={field === 'department' ? suggestions : undefined}
            onChange={(event) => onInviteFieldChange(field, event.target.value)}
          />
        </div>
      ))}
      <datalist id={suggestions}>
        {departments.map((name) => (
          <option key={name} value={name} />
        ))}
      </datalist>
      <button type="button" className="btn btn-primary" onClick={onInvite}>
        邀请
      </button>
      <p className="dim" style={{ margin: '8px 0 0', fontSize: 12 }}>
        预登记后，员工用本人手机号 + 短信验证码 + 企业邀请码登录即加入本企业（管理员不可代员工登录）。
      </p>
    </section>
  );
}
