import { formatUtcTime, type CareerEntry, type ProjectMember } from '../../api/projectMembers';
import { careerStatusLabel, memberStateBadge, recentCareer } from './widgetLabels';
import { uniqueKeys } from '../../lib/rowKeys';
import { dangerStyle, dimStyle, headingStyle } from './widgetStyles';

/** One entry of a member's career on one line; the whole line shows on hover. */
function CareerLine({ entry }: { entry: CareerEntry }) {
  const files = entry.files_count > 0 ? ` · ${entry.files_count} 个文件` : '';
  const line = `#${entry.seq} · ${careerStatusLabel(entry.status)} · ${formatUtcTime(entry.at)}${files}`;
  return (
    <li>
      <span className="cut" title={line}>
        {line}
      </span>
    </li>
  );
}

export function MemberCard({ member }: { member: ProjectMember }) {
  const badge = memberStateBadge(member.state);
  const career = recentCareer(member);
  const keys = uniqueKeys(career.map((entry) => String(entry.seq)));
  const label = `${member.role || '成员'} · ${badge.label}`;
  return (
    <div
      data-testid="zaq-member"
      style={{ border: '1px solid var(--panel-border)', borderRadius: 8, padding: 10, fontSize: 13 }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, minWidth: 0 }}>
        <span className={badge.className} style={badge.style} data-state={member.state} title={label}>
          {label}
        </span>
        {member.tasks_done > 0 && (
          <span style={{ ...dimStyle, flex: 'none', whiteSpace: 'nowrap' }}>
            已完成 {member.tasks_done} 项
          </span>
        )}
      </div>
      <div className="wrap-any" style={{ marginTop: 6 }}>
        {member.persona || <span style={dimStyle}>未设置人设</span>}
      </div>
      {career.length > 0 && (
        <ul style={{ margin: '6px 0 0', paddingLeft: 18, fontSize: 12 }}>
          {career.map((entry, index) => (
            <CareerLine key={keys[index]} entry={entry} />
          ))}
        </ul>
      )}
    </div>
  );
}

interface MemberListProps {
  members: ProjectMember[] | null | undefined;
  error: string;
  loading: boolean;
  onRetry?: () => void;
}

function MembersFailed({ error, onRetry }: { error: string; onRetry?: () => void }) {
  return (
    <div role="alert" style={{ ...dangerStyle, fontSize: 13, display: 'flex', alignItems: 'center', gap: 8 }}>
      <span className="wrap-any">{error}</span>
      {onRetry && (
        <button type="button" className="btn btn-sm" onClick={onRetry}>
          重试
        </button>
      )}
    </div>
  );
}

/** The team, or why there is none; a failure after a team was shown is said above it. */
function MemberListBody({ members, error, loading, onRetry }: MemberListProps) {
  const failed = error ? <MembersFailed error={error} onRetry={onRetry} /> : null;
  if (!members)
    return (
      failed ?? <div style={{ ...dimStyle, fontSize: 13 }}>{loading ? '正在加载员工…' : '暂无员工数据'}</div>
    );
  if (members.length === 0) return failed ?? <div style={{ ...dimStyle, fontSize: 13 }}>暂无员工数据</div>;
  const keys = uniqueKeys(members.map((member) => member.id));
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      {failed}
      {members.map((member, index) => (
        <MemberCard key={keys[index]} member={member} />
      ))}
    </div>
  );
}

/** The agents the main brain has teamed up for the project. */
export function MemberList(props: MemberListProps) {
  return (
    <div data-testid="zaq-members">
      <div style={headingStyle}>
        员工 <span style={dimStyle}>（主脑 ZAQ 组队成员）</span>
      </div>
      <MemberListBody {...props} />
    </div>
  );
}
