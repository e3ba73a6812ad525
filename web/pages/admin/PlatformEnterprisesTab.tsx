// The platform console's enterprise tab: the creation form and every enterprise with its actions.
import { memo, useCallback } from 'react';
import type { ManagedEnterprise, NewEnterprise } from '../../api/platformAdmin';
import { Icons } from '../../kit/Icons';
import { figureText } from '../../kit/LoadFailedLine';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { ADMIN_ROW_HEIGHT, AdminEmpty, AdminTable, CutCell, rowButtonState } from './AdminTable';
import { codeStyle, panelStyle } from './adminStyles';
import { LabelledInputs, type InputSpec } from './LabelledInputs';
import { isEnterpriseEnabled } from './platformRules';
import { enterpriseLockKey } from './usePlatformAdmin';
import { useRowKeys } from './useRowKeys';

interface PlatformEnterprisesTabProps {
  enterprises: ManagedEnterprise[];
  enterprisesFailed: boolean;
  /** No load has answered yet: the list is not known to be empty. */
  loading: boolean;
  busyRows: ReadonlySet<string>;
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

const NO_ID = '这家企业缺少 ID，无法操作';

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

const enterpriseId = (enterprise: ManagedEnterprise) => enterprise.id;

const EnterpriseRow = memo(function EnterpriseRow({
  enterprise,
  busy,
  onRotateInvite,
  onToggleEnterprise,
}: Pick<PlatformEnterprisesTabProps, 'onRotateInvite' | 'onToggleEnterprise'> & {
  enterprise: ManagedEnterprise;
  busy: boolean;
}) {
  const enabled = isEnterpriseEnabled(enterprise);
  const buttons = rowButtonState(enterprise.id, busy, NO_ID);
  const kind = `${enterprise.industry || '—'} / ${enterprise.size || '—'}`;
  return (
    <div className="tk-tr tk-admin-row" data-testid="enterprise-row">
      <span className="tk-title">
        <span className="tk-id" title={enterprise.id} style={{ flex: '0 1 auto', maxWidth: '50%' }}>
          {cutText(enterprise.id)}
        </span>
        <span title={enterprise.name}>{cutText(enterprise.name)}</span>
      </span>
      <CutCell className="dim" text={kind} />
      <span>{figureText(enterprise.employee_count)}</span>
      <code className="cut" style={codeStyle} title={enterprise.invite_code}>
        {cutText(enterprise.invite_code) || '—'}
      </code>
      <span>
        <span className={enabled ? 'badge badge-success' : 'badge'}>{enabled ? '启用' : '停用'}</span>
      </span>
      <span className="row" style={{ gap: 4 }}>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          {...buttons}
          onClick={() => onRotateInvite(enterprise)}
        >
          轮换码
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          {...buttons}
          onClick={() => onToggleEnterprise(enterprise)}
        >
          {enabled ? '停用' : '启用'}
        </button>
      </span>
    </div>
  );
});

type EnterpriseTableProps = Pick<
  PlatformEnterprisesTabProps,
  'enterprises' | 'enterprisesFailed' | 'loading' | 'busyRows' | 'onRotateInvite' | 'onToggleEnterprise'
>;

/** The table, drawn again only when its rows or their actions change: typing in the form leaves it be. */
const EnterpriseTable = memo(function EnterpriseTable({
  enterprises,
  enterprisesFailed,
  loading,
  busyRows,
  onRotateInvite,
  onToggleEnterprise,
}: EnterpriseTableProps) {
  const itemKey = useRowKeys(enterprises, enterpriseId);
  const renderRow = useCallback(
    (enterprise: ManagedEnterprise) => (
      <EnterpriseRow
        enterprise={enterprise}
        busy={busyRows.has(enterpriseLockKey(enterprise))}
        onRotateInvite={onRotateInvite}
        onToggleEnterprise={onToggleEnterprise}
      />
    ),
    [busyRows, onRotateInvite, onToggleEnterprise],
  );
  if (enterprises.length === 0) {
    return (
      <AdminEmpty failed={enterprisesFailed} loading={loading}>
        <Icons.Building size={28} />
        <span> 暂无企业</span>
      </AdminEmpty>
    );
  }
  return (
    <AdminTable headers={['企业', '行业/规模', '员工', '邀请码', '状态']}>
      <WindowedList
        items={enterprises}
        itemKey={itemKey}
        rowHeight={ADMIN_ROW_HEIGHT}
        renderItem={renderRow}
      />
    </AdminTable>
  );
});

export function PlatformEnterprisesTab({
  enterprises,
  enterprisesFailed,
  loading,
  busyRows,
  formShown,
  form,
  onToggleForm,
  onFormChange,
  onCreate,
  onRotateInvite,
  onToggleEnterprise,
}: PlatformEnterprisesTabProps) {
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
      <EnterpriseTable
        enterprises={enterprises}
        enterprisesFailed={enterprisesFailed}
        loading={loading}
        busyRows={busyRows}
        onRotateInvite={onRotateInvite}
        onToggleEnterprise={onToggleEnterprise}
      />
    </>
  );
}
