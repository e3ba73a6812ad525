// The platform console's enterprise tab: the creation form and every enterprise with its actions.
import { memo, useCallback } from 'react';
import type { ManagedEnterprise, NewEnterprise } from '../../api/platformAdmin';
import { Icons } from '../../kit/Icons';
import { WindowedList } from '../../kit/WindowedList';
import { ADMIN_ROW_HEIGHT, AdminEmpty, AdminTable } from './AdminTable';
import { codeStyle, panelStyle } from './adminStyles';
import { LabelledInputs, type InputSpec } from './LabelledInputs';
import { isEnterpriseEnabled } from './platformRules';

interface PlatformEnterprisesTabProps {
  enterprises: ManagedEnterprise[];
  formShown: boolean;
  form: NewEnterprise;
  onToggleForm: () => void;
  onFormChange: (field: keyof NewEnterprise, value: string) => void;
  onCreate: () => void;
  onRotateInvite: (enterprise: ManagedEnterprise) => void;
  onToggleEnterprise: (enterprise: ManagedEnterprise) => void;
}

const FIELDS: InputSpec<keyof NewEnterprise>[] = [
  { field: 'id', label: '企业 ID（如 abc-tech）' },
  { field: 'name', label: '企业全称' },
  { field: 'short', label: '简称' },
  { field: 'industry', label: '行业' },
  { field: 'size', label: '规模' },
];

function EnterpriseForm({
  form,
  onFormChange,
  onCreate,
}: Pick<PlatformEnterprisesTabProps, 'form' | 'onFormChange' | 'onCreate'>) {
  return (
    <section className="glass" style={{ ...panelStyle, maxWidth: 560 }}>
      <LabelledInputs specs={FIELDS} values={form} onChange={onFormChange} />
      <button type="button" className="btn btn-primary" onClick={onCreate}>
        创建企业
      </button>
    </section>
  );
}

const enterpriseKey = (enterprise: ManagedEnterprise) => enterprise.id;

const EnterpriseRow = memo(function EnterpriseRow({
  enterprise,
  onRotateInvite,
  onToggleEnterprise,
}: Pick<PlatformEnterprisesTabProps, 'onRotateInvite' | 'onToggleEnterprise'> & {
  enterprise: ManagedEnterprise;
}) {
  const enabled = isEnterpriseEnabled(enterprise);
  return (
    <div className="tk-tr tk-admin-row" data-testid="enterprise-row">
      <span className="tk-title">
        <span className="tk-id">{enterprise.id}</span>
        <span>{enterprise.name}</span>
      </span>
      <span className="dim">
        {enterprise.industry || '—'} / {enterprise.size || '—'}
      </span>
      <span>{enterprise.employee_count}</span>
      <code style={codeStyle}>{enterprise.invite_code || '—'}</code>
      <span>
        <span className={enabled ? 'badge badge-success' : 'badge'}>{enabled ? '启用' : '停用'}</span>
      </span>
      <span className="row" style={{ gap: 4 }}>
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => onRotateInvite(enterprise)}>
          轮换码
        </button>
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => onToggleEnterprise(enterprise)}>
          {enabled ? '停用' : '启用'}
        </button>
      </span>
    </div>
  );
});

export function PlatformEnterprisesTab({
  enterprises,
  formShown,
  form,
  onToggleForm,
  onFormChange,
  onCreate,
  onRotateInvite,
  onToggleEnterprise,
}: PlatformEnterprisesTabProps) {
  const renderRow = useCallback(
    (enterprise: ManagedEnterprise) => (
      <EnterpriseRow
        enterprise={enterprise}
        onRotateInvite={onRotateInvite}
        onToggleEnterprise={onToggleEnterprise}
      />
    ),
    [onRotateInvite, onToggleEnterprise],
  );
  return (
    <>
      <button
        type="button"
        className="btn btn-primary btn-sm"
        onClick={onToggleForm}
        style={{ marginBottom: 12 }}
      >
        {formShown ? '取消' : '+ 添加企业'}
      </button>
      {formShown && <EnterpriseForm form={form} onFormChange={onFormChange} onCreate={onCreate} />}
      {enterprises.length === 0 ? (
        <AdminEmpty>
          <Icons.Building size={28} />
          <span> 暂无企业</span>
        </AdminEmpty>
      ) : (
        <AdminTable headers={['企业', '行业/规模', '员工', '邀请码', '状态']}>
          <WindowedList
            items={enterprises}
            itemKey={enterpriseKey}
            rowHeight={ADMIN_ROW_HEIGHT}
            renderItem={renderRow}
          />
        </AdminTable>
      )}
    </>
  );
}
