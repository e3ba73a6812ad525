import { memo, useId } from 'react';
import { uniqueKeys } from '../../lib/rowKeys';
import { panelStyle } from './adminStyles';
import { LabelledInputs } from './LabelledInputs';
import type { InviteFields } from './useTenantAdmin';

interface TenantInviteFormProps {
  invite: InviteFields;
  departments: string[];
  onInviteFieldChange: (field: keyof InviteFields, value: string) => void;
  onInvite: () => void;
}

/** Drawn again only when its fields or the departments change. */
export const TenantInviteForm = memo(function TenantInviteForm({
  invite,
  departments,
  onInviteFieldChange,
  onInvite,
}: TenantInviteFormProps) {
  const id = useId();
  const suggestions = `${id}-departments`;
  const keys = uniqueKeys(departments);
  return (
    <section className="glass" style={{ ...panelStyle, maxWidth: 560 }}>
      <LabelledInputs
        specs={[
          { field: 'phone', label: '手机号（员工本人）', placeholder: '11 位手机号' },
          { field: 'display_name', label: '姓名', placeholder: '选填' },
          { field: 'department', label: '部门', placeholder: '选填，可从已有部门选择', list: suggestions },
        ]}
        values={invite}
        onChange={onInviteFieldChange}
      />
      <datalist id={suggestions}>
        {departments.map((name, index) => (
          <option key={keys[index]} value={name} />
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
});
