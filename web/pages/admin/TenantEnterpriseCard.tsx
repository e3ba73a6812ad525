import { memo, type ReactNode } from 'react';
import type { TenantEnterprise } from '../../api/tenantAdmin';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { codeStyle, panelStyle, panelTitleStyle } from './adminStyles';

interface TenantEnterpriseCardProps {
  enterprise: TenantEnterprise | null;
  /** The enterprise could not be had: the card says so under its dashes. */
  failed: boolean;
  employeeCount: number | undefined;
  copiedKey: string;
  onCopy: (value: string, key: string) => void;
  onRotateInvite: () => void;
}

function Row({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="row gap-s" style={{ minHeight: 32 }}>
      <span className="dim" style={{ width: 88, flex: 'none', fontSize: 13 }}>
        {label}
      </span>
      {children}
    </div>
  );
}

/** A value on one line, cut with an ellipsis when long; a dash when there is none. */
function Shown({ text, code = false }: { text: string; code?: boolean }) {
  const Tag = code ? 'code' : 'span';
  return (
    <Tag className="cut" title={text} style={code ? { ...codeStyle, minWidth: 0 } : { minWidth: 0 }}>
      {cutText(text) || '—'}
    </Tag>
  );
}

function CopyButton({
  value,
  copyKey,
  what,
  copiedKey,
  onCopy,
}: {
  value: string;
  copyKey: string;
  what: string;
  copiedKey: string;
  onCopy: (value: string, key: string) => void;
}) {
  return (
    <button
      type="button"
      className="btn btn-ghost btn-sm"
      aria-label={`复制${what}`}
      style={{ flex: 'none' }}
      data-testid={`copy-${copyKey}`}
      onClick={() => onCopy(value, copyKey)}
    >
      {copiedKey === copyKey ? '已复制' : '复制'}
    </button>
  );
}

/** Drawn again only when the enterprise, its count or the copy mark change. */
export const TenantEnterpriseCard = memo(function TenantEnterpriseCard({
  enterprise,
  failed,
  employeeCount,
  copiedKey,
  onCopy,
  onRotateInvite,
}: TenantEnterpriseCardProps) {
  const id = enterprise?.id ?? '';
  const code = enterprise?.invite_code ?? '';
  return (
    <section className="glass" style={panelStyle}>
      <h3 style={panelTitleStyle}>企业信息</h3>
      <Row label="企业名称">
        <Shown text={enterprise?.name ?? ''} />
      </Row>
      <Row label="企业 ID">
        <Shown text={id} code />
        {id && <CopyButton value={id} copyKey="ent-id" what="企业ID" copiedKey={copiedKey} onCopy={onCopy} />}
      </Row>
      <Row label="当前邀请码">
        <Shown text={code} code />
        {code && (
          <CopyButton
            value={code}
            copyKey="invite-code"
            what="邀请码"
            copiedKey={copiedKey}
            onCopy={onCopy}
          />
        )}
      </Row>
      <Row label="员工数">
        <span data-testid="employee-count">{employeeCount ?? FIGURE_UNAVAILABLE}</span>
      </Row>
      <LoadFailedLine failed={failed} />
      <button type="button" className="btn btn-ghost" onClick={onRotateInvite} style={{ marginTop: 8 }}>
        <Icons.Refresh size={15} /> 轮换邀请码
      </button>
      <p className="dim" style={{ margin: '6px 0 0', fontSize: 12 }}>
        邀请码用于员工注册加入本企业；轮换后旧码立即失效。请通过安全渠道发给新员工。
      </p>
    </section>
  );
});
