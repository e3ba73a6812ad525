// Sending the redacted aggregate figures back to the main brain, and the receipt of the last send.
import type { TelemetryReceipt } from '../../api/orgMetrics';
import { telemetryResult } from './orgMetricsFigures';
import { PanelTitle } from './PanelTitle';

const TELEMETRY_NOTE =
  '只回传组织智能指数 / Loop 改善 / 采纳率等脱敏聚合数字，不回传任何原始经验、标准路径正文或企业明细（P2 合规）。' +
  ' 这是"跟随大澄枢成长、又反哺大澄枢"的共进机制。';

export function OrgMetricsTelemetry(props: {
  receipt: TelemetryReceipt | null;
  sending: boolean;
  onSend: () => void;
}) {
  const result = props.receipt && telemetryResult(props.receipt);
  return (
    <section className="od-feedback glass">
      <PanelTitle className="od-title" icon="Refresh" size={16} text="反哺大澄枢 · 小澄枢的成长回执" />
      <div>
        <button
          type="button"
          className="btn btn-primary btn-sm"
          disabled={props.sending}
          onClick={props.onSend}
        >
          {props.sending ? '回传中…' : '回传脱敏遥测'}
        </button>
      </div>
      <p className="dim" style={{ margin: 0, fontSize: 12.5 }}>
        {TELEMETRY_NOTE}
      </p>
      {result && (
        <div className={`od-fb-result ${result.tone} wrap-any`} role="status">
          {result.text}
        </div>
      )}
    </section>
  );
}
