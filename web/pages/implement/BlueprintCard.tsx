import type { StreamStatus } from '../../api/eventStream';
import type { GoalPreview } from '../../api/zaqProject';
import { AcceptanceChecklist } from './AcceptanceChecklist';
import { ExecutionTimeline } from './ExecutionTimeline';
import { IdCode } from './IdCode';
import type { ImplementStep } from './implementSteps';
import { PlannedFilesPanel } from './PlannedFilesPanel';
import { dimStyle, headingStyle } from './widgetStyles';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';

const CONNECTION_BADGES: Readonly<Record<string, { text: string; className: string }>> = {
  live: { text: '实时（收到真实事件）', className: 'badge badge-success' },
  polling: { text: '轮询中（SSE 不可用，按真实产物刷新）', className: 'badge badge-info' },
  offline: { text: '离线（不冒充 live）', className: 'badge badge-info' },
};
const CONNECTING_BADGE = { text: '连接中…', className: 'badge badge-info' };

interface BlueprintCardProps {
  blueprint: GoalPreview;
  executing: boolean;
  steps: ImplementStep[];
  marks: boolean[];
  connection: StreamStatus;
  recoveryNote: string;
  goal: string;
  projectId: string;
  files: string[];
  reportReceived: boolean;
}

function BlueprintHeader({ blueprint, executing, projectId }: BlueprintCardProps) {
  const classification = blueprint.classification;
  return (
    <div style={{ display: 'flex', alignItems: 'flex-start', gap: 12 }}>
      <div style={{ flex: 1, minWidth: 0 }}>
        <b>{executing ? '已接单 · 云端主脑执行中' : '实现蓝图 · 请人工确认'}</b>
        <div style={{ ...dimStyle, fontSize: 12, marginTop: 4 }}>
          {executing ? (
            <>
              执行项目 <IdCode text={projectId} /> · 引擎 <IdCode text={blueprint.engine} />
            </>
          ) : (
            <>
              建议引擎：
              <IdCode text={blueprint.engine} />
              {classification?.low_confidence && ' · 低置信，请确认品类是否合适'}
              {classification?.matched && ` · 命中「${classification.matched}」`}
            </>
          )}
        </div>
      </div>
      {executing ? (
        <span className="badge badge-success">LIVE</span>
      ) : (
        <span className="badge badge-info">dry_run</span>
      )}
    </div>
  );
}

function ExecutingBody(props: BlueprintCardProps) {
  const badge = ownEntry(CONNECTION_BADGES, props.connection) ?? CONNECTING_BADGE;
  return (
    <>
      <ExecutionTimeline steps={props.steps} />
      <AcceptanceChecklist items={props.blueprint.acceptance} reviewed={props.marks} />
      <div style={{ marginTop: 10 }}>
        连接：
        <span className={badge.className} aria-label="连接状态">
          {badge.text}
        </span>
      </div>
      {props.recoveryNote && (
        <div style={dimStyle} aria-label="权威快照">
          {props.recoveryNote}
        </div>
      )}
      {props.files.length > 0 && <div>已出现的产物：{cutText(props.files.join('、'))}</div>}
      {props.reportReceived && <div>验收报告已生成，待人工判定（系统不自动验收）。</div>}
      {props.blueprint.honesty && <div style={dimStyle}>{props.blueprint.honesty}</div>}
    </>
  );
}

function PreviewBody({ blueprint }: BlueprintCardProps) {
  const { steps, acceptance } = blueprint;
  const stepKeys = uniqueKeys(steps);
  const itemKeys = uniqueKeys(acceptance);
  return (
    <>
      {blueprint.classification?.why && <div>{blueprint.classification.why}</div>}
      {steps.length > 0 && (
        <>
          <div style={headingStyle}>实现步骤</div>
          <ol style={{ margin: 0, paddingLeft: 20 }}>
            {steps.map((step, index) => (
              <li key={stepKeys[index]}>{step}</li>
            ))}
          </ol>
        </>
      )}
      {acceptance.length > 0 && (
        <>
          <div style={headingStyle}>验收判据</div>
          <ul style={{ margin: 0, paddingLeft: 18 }}>
            {acceptance.map((item, index) => (
              <li key={itemKeys[index]}>{item}</li>
            ))}
          </ul>
        </>
      )}
      <PlannedFilesPanel preview={blueprint} />
    </>
  );
}

/** The blueprint awaiting confirmation, or, once submitted, the project's live progress. */
export function BlueprintCard(props: BlueprintCardProps) {
  return (
    <div data-testid="blueprint-card" style={{ display: 'grid', gap: 6, fontSize: 13 }}>
      <BlueprintHeader {...props} />
      {props.goal && <div style={dimStyle}>需求：{props.goal}</div>}
      {props.executing ? <ExecutingBody {...props} /> : <PreviewBody {...props} />}
    </div>
  );
}
