// The organisation metrics dashboard: organisation-level results rather than individual output.
import { useEffect, useState } from 'react';
import {
  getOrgMaturity,
  getOrgMetrics,
  getOrgPublicMirror,
  sendFeedbackTelemetry,
  type OrgMaturity,
  type OrgMetrics,
  type OrgPublicMirror,
  type TelemetryReceipt,
} from '../../api/orgMetrics';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { useApp } from '../../state/AppStore';
import { EnterprisePageHead } from './EnterprisePageHead';
import { buildTelemetryPayload, computeCycleTrend, countLoops, orgIq } from './orgMetricsFigures';
import { OrgMetricsIq } from './OrgMetricsIq';
import { OrgMetricsMirror } from './OrgMetricsMirror';
import { OrgMetricsPaths } from './OrgMetricsPaths';
import { OrgMetricsPrinciples } from './OrgMetricsPrinciples';
import { OrgMetricsTelemetry } from './OrgMetricsTelemetry';
import { OrgMetricsTrend } from './OrgMetricsTrend';
import { OrgMetricsVisibility } from './OrgMetricsVisibility';

export function OrgMetricsPage() {
  const { wf } = useApp();
  const [metrics, setMetrics] = useState<OrgMetrics | null>(null);
  const [maturity, setMaturity] = useState<OrgMaturity | null>(null);
  const [mirror, setMirror] = useState<OrgPublicMirror | null>(null);
  const [mirrorFailed, setMirrorFailed] = useState(false);
  const [loading, setLoading] = useState(true);
  const [receipt, setReceipt] = useState<TelemetryReceipt | null>(null);

  useEffect(() => {
    // Leaving the page cancels the read under way and the rest are not sent.
    const leaving = new AbortController();
    const { signal } = leaving;
    void (async () => {
      try {
        const answer = await getOrgMetrics(signal);
        if (!signal.aborted) setMetrics(answer);
      } catch {
        // The IQ section says the metrics are unavailable.
      }
      if (signal.aborted) return;
      const maturityAnswer = await getOrgMaturity(signal);
      if (signal.aborted) return;
      setMaturity(maturityAnswer);
      const mirrorAnswer = await getOrgPublicMirror(signal);
      if (signal.aborted) return;
      if (mirrorAnswer) setMirror(mirrorAnswer);
      else setMirrorFailed(true);
      setLoading(false);
    })();
    return () => leaving.abort();
  }, []);

  const iq = orgIq(metrics);

  const telemetry = useSingleFlight(async () => {
    const payload = buildTelemetryPayload({
      iq,
      loopImprovement: computeCycleTrend(wf.reviews).delta?.firstPassRate ?? 0,
      metrics,
      loopCount: countLoops(wf.reviews),
    });
    try {
      setReceipt(await sendFeedbackTelemetry(payload));
    } catch {
      setReceipt({ ok: false, experience_id: '', sent: { window: '' }, reason: 'network_error' });
    }
  });

  return (
    <div className="org-dashboard">
      <EnterprisePageHead
        family="od"
        icon="Target"
        title="组织度量看板"
        line="可衡量 + Looping = 持续进化 · 尺子量的是组织级结果，不是个人产出量"
      />
      <OrgMetricsIq metrics={metrics} maturity={maturity} loading={loading} iq={iq} />
      <OrgMetricsVisibility metrics={metrics} />
      <OrgMetricsTrend wf={wf} />
      <OrgMetricsPaths metrics={metrics} />
      <OrgMetricsMirror mirror={mirror} failed={mirrorFailed} />
      <OrgMetricsTelemetry receipt={receipt} sending={telemetry.busy} onSend={() => void telemetry.run()} />
      <OrgMetricsPrinciples />
    </div>
  );
}
