import type { ProjectReport, UiQualityReport } from '../../api/zaqProject';
import { LoadFailedLine } from '../../frame/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { dangerStyle, dimStyle, headingStyle } from './widgetStyles';

function verdictText(pass: boolean | null): string {
  if (pass === true) return '通过';
  return pass === false ? '未通过' : '待生成';
}

/** The machine report: verdict, one line per check and its honesty note. */
export function ReportSection({ report }: { report: ProjectReport }) {
  const keys = uniqueKeys(report.checks.map((check) => check.criterion));
  return (
    <div data-testid="project-report">
      <div style={headingStyle}>验收报告</div>
      <div>
        机器判据：<b>{verdictText(report.pass)}</b>
      </div>
      {report.checks.map((check, index) => (
        <div key={keys[index]} style={check.ok ? undefined : dangerStyle}>
          {check.ok ? '✓' : '✗'} {check.criterion}
        </div>
      ))}
      {report.honesty && <div style={dimStyle}>{report.honesty}</div>}
      <LoadFailedLine failed={!report.ok} />
    </div>
  );
}

function QualityBadge({ quality }: { quality: UiQualityReport }) {
  if (quality.applicable === false) return <span className="badge badge-info">不适用</span>;
  if (quality.applicable !== true) return null;
  return quality.pass ? (
    <span className="badge badge-success">{quality.determinate} 项达标</span>
  ) : (
    <span className="badge badge-danger">{quality.failed} 项待改</span>
  );
}

function checkMark(ok: boolean | null) {
  if (ok === true) return { mark: '✓', style: undefined };
  if (ok === false) return { mark: '✗', style: dangerStyle };
  return { mark: '?', style: dimStyle };
}

/** The statically decidable UI checks, candidates for the human review. */
export function UiQualitySection({ quality }: { quality: UiQualityReport }) {
  const keys = uniqueKeys(quality.checks.map((check) => check.criterion));
  return (
    <div data-testid="ui-quality">
      <div style={headingStyle}>
        UI 质量判据 <span style={dimStyle}>（静态可判项，人审卡候选）</span>{' '}
        <QualityBadge quality={quality} />
      </div>
      {quality.checks.map((check, index) => {
        const { mark, style } = checkMark(check.ok);
        return (
          <div key={keys[index]} style={style}>
            {mark} {check.criterion}
            {check.evidence && ` — ${check.evidence}`}
          </div>
        );
      })}
      {quality.honesty && <div style={dimStyle}>{quality.honesty}</div>}
      <LoadFailedLine failed={!quality.ok} />
    </div>
  );
}
