import { useMemo, useState } from 'react';
import { getBrainAudit, type BrainAuditEntry } from '../../api/zaqProject';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { dimStyle } from './widgetStyles';

const AUDIT_LIMIT = 50;

/** One call of the trail; every cell keeps to one line, its whole text on hover. */
function AuditRow({ entry }: { entry: BrainAuditEntry }) {
  return (
    <tr>
      <td title={entry.created_at}>{entry.created_at}</td>
      <td title={entry.action}>{entry.action}</td>
      <td title={entry.resource}>{entry.resource}</td>
      <td title={entry.detail} style={dimStyle}>
        {entry.detail}
      </td>
    </tr>
  );
}

/** The enterprise's audit trail of brain calls, reloaded at every opening. */
export function AuditPanel() {
  const [open, setOpen] = useState(false);
  const [entries, setEntries] = useState<BrainAuditEntry[]>([]);
  const [failed, setFailed] = useState(false);
  const beginLoad = useLatestLoad();
  const keys = useMemo(() => uniqueKeys(entries.map((entry) => entry.created_at)), [entries]);

  // Only the latest opening's answer is shown.
  const toggle = async () => {
    const opening = !open;
    setOpen(opening);
    if (!opening) return;
    const signal = beginLoad();
    const answer = await getBrainAudit(AUDIT_LIMIT, signal);
    if (signal.aborted) return;
    setEntries(answer.entries);
    setFailed(!answer.ok);
  };

  return (
    <section style={{ marginBottom: 16 }} data-testid="audit-panel">
      <button type="button" className="btn btn-sm" onClick={toggle}>
        {open ? '收起审计日志' : '查看审计日志'}
      </button>
      {open &&
        (entries.length === 0 ? (
          <>
            <div style={{ ...dimStyle, fontSize: 13, marginTop: 8 }}>暂无本企业的调用审计记录。</div>
            <LoadFailedLine failed={failed} />
          </>
        ) : (
          <>
            <div style={{ maxHeight: 220, overflow: 'auto', marginTop: 8 }}>
              <table
                style={{ width: '100%', fontSize: 12, borderCollapse: 'collapse', tableLayout: 'fixed' }}
              >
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
                    <AuditRow key={keys[index]} entry={entry} />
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
