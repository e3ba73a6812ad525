// The organisation's measurements: its metrics and maturity, the platform's redacted public mirror
// of it, and the aggregated telemetry sent back to the central brain.
import { jsonBody, withFallback } from './conventions';
import { fetchApi } from './request';

export interface OrgMetrics {
  org_iq: number;
  avg_confidence: number;
  total_reuse: number;
  /** Experiences at the personal, department and enterprise levels. */
  visibility: { l1: number; l2: number; l3: number };
  verdict: string;
  experiences: number;
  candidates_pending: number;
  standard_paths: number;
  standard_path_reuse: number;
  standard_path_avg_quality: number;
  loop_closure_rate: number;
}

export interface OrgMaturity {
  level: number | string;
  label: string;
  next_hint: string;
}

export interface OrgPublicMirror {
  invalid_growth: boolean;
  daa_scopes: { agents: number; seats: number; executors?: number };
  org_skills: number;
  org_skills_reused: number;
  weekly_valid_tasks: number;
  loop_closure_rate: number;
  estimate: boolean;
  redacted: boolean;
  generated_at: string;
  honesty: string;
}

export interface TelemetryPayload {
  org_iq: number;
  loop_improvement: number;
  adoption_rate: number;
  experiences: number;
  standard_paths: number;
  total_reuse: number;
  loop_count: number;
  window: string;
}

/** `reason` "mock_no_write": the platform did not write; "brain_key_missing": no write credential. */
export interface TelemetryReceipt {
  ok: boolean;
  experience_id?: string | number;
  sent?: { window: string };
  reason?: string;
}

export const getOrgMetrics = () => fetchApi<OrgMetrics>('/api/v1/vra/orgmetrics');

export const getOrgMaturity = () =>
  withFallback(
    () => fetchApi<OrgMaturity>('/api/v1/vra/orgmetrics/maturity'),
    () => null,
  );

export const getOrgPublicMirror = () =>
  withFallback(
    () => fetchApi<OrgPublicMirror>('/api/v1/vra/brain/org-public'),
    () => null,
  );

export const sendFeedbackTelemetry = (payload: TelemetryPayload) =>
  fetchApi<TelemetryReceipt>('/api/v1/vra/feedback-telemetry', {
    method: 'POST',
    body: jsonBody(payload),
    headers: { 'Content-Type': 'application/json' },
  });
