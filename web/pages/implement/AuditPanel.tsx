import { useState } from 'react';
import { getBrainAudit, type BrainAuditEntry } from '../../api/zaqProject';
import { useLatestLoad } from '../../frame/useRequestGuards';
import { dimStyle } from './widgetStyles';

const AUDIT_LIMIT = 50;

function localDateTime(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleString();
}

/** The enterprise's audit trail of brain calls, reloaded at every opening. */
export function AuditPanel() {
  const [open, setOpen] = useState(false);
  const [entries, setEntries] = useState<BrainAuditEntry[]>([]);
  const beginLoad = useLatestLoad();

  // Only the latest opening's answer is shown.
  const toggle = async () => {
    const opening = !open;
    setOpen(opening);
    if (!opening) return;
    const isLatest = beginLoad();
    const answer = await getBrainAudit(AUDIT_LIMIT);
    if (!isLatest()) return;
    setEntries(Array.isArray(answer.entries) ? answer.entries : []);
  };

  return (
    <section style={{ marginBottom: 16 }} data-testid="audit-panel">
      <button type="button" className="btn btn-sm" onClick={toggle}>
        {open ? '收起审计日志' : '查看审计日志'}
      </button>
      {open &&
        (entries.length === 0 ? (
          <div style={{ ...dimStyle, fontSize: 13, marginTop: 8 }}>暂无本企业的调用审计记录。</div>
        ) : (
          <>
            <div style={{ maxHeight: 220, overflow: 'auto', marginTop: 8 }}>
              <table style={{ width: '100%', fontSize: 12, borderCollapse: 'collapse' }}>
                <thead>
                  <tr style={{ textAlign: 'left' }}>
                    <th>时间</th>
                    <th>动作</th>
                    <th>资源</th>
                    <th>详情</th>
                  </tr>
                </thead>
                <tbody>
                  {entries.map((entry, index) => (
                    <tr key={`${entry.created_at}-${index}`}>
                      <td>{localDateTime(entry.created_at)}</td>
                      <td>{entry.action}</td>
                      <td>{entry.resource}</td>
                      <td style={dimStyle}>{entry.detail}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            <div style={{ ...dimStyle, fontSize: 11, marginTop: 6 }}>
              审计落库于 VRA 后端 vra_zaq_audit 表，仅可见本企业记录。
            </div>
          </>
        ))}
    </section>
  );
}
