// The organisation's measurements: its metrics and maturity, the platform's redacted public mirror
// of it, and the aggregated telemetry sent back to the central brain. What the operations answer
// is already read: a figure the platform left out (or sent as no number) is absent, never 0.
import {
  flagOf,
  isFlag,
  isNumber,
  isPlainObject,
  isText,
  numberOf,
  shapeOf,
  textOf,
  type Shaped,
} from '../lib/readers';
import { fieldsOf, holdsData, jsonBody, shapeOrRaise, withFallback } from './conventions';
import { idOf } from '../lib/platformId';
import { fetchApi } from './request';

/** Rates and confidences are 0..1, `org_iq` 0..100. */
const METRICS_FIELDS = {
  org_iq: numberOf,
  avg_confidence: numberOf,
  total_reuse: numberOf,
  /** Experiences at the personal, department and enterprise levels. */
  visibility: (levels: unknown) => shapeOf(levels, { l1: numberOf, l2: numberOf, l3: numberOf }),
  verdict: textOf,
  experiences: numberOf,
  candidates_pending: numberOf,
  standard_paths: numberOf,
  standard_path_reuse: numberOf,
  standard_path_avg_quality: numberOf,
  loop_closure_rate: numberOf,
};

/** What makes an answer metrics: one of its figures, its visibility table or its verdict. */
const METRICS_DATA = {
  ...fieldsOf(
    isNumber,
    'org_iq',
    'avg_confidence',
    'total_reuse',
    'experiences',
    'candidates_pending',
    'standard_paths',
    'standard_path_reuse',
    'standard_path_avg_quality',
    'loop_closure_rate',
  ),
  visibility: isPlainObject,
  verdict: isText,
};

const MATURITY_FIELDS = { level: textOf, label: (label: unknown) => textOf(label, '—'), next_hint: textOf };

const MIRROR_FIELDS = {
  invalid_growth: flagOf,
  daa_scopes: (scopes: unknown) =>
    shapeOf(scopes, { agents: numberOf, seats: numberOf, executors: numberOf }),
  org_skills: numberOf,
  org_skills_reused: numberOf,
  weekly_valid_tasks: numberOf,
  loop_closure_rate: numberOf,
  estimate: flagOf,
  redacted: flagOf,
  generated_at: textOf,
  honesty: textOf,
};

/** `reason` "mock_no_write": the platform did not write; "brain_key_missing": no write credential. */
const MIRROR_DATA = {
  ...fieldsOf(isFlag, 'invalid_growth', 'estimate', 'redacted'),
  daa_scopes: isPlainObject,
  ...fieldsOf(isNumber, 'org_skills', 'org_skills_reused', 'weekly_valid_tasks', 'loop_closure_rate'),
  ...fieldsOf(isText, 'generated_at', 'honesty'),
};

const RECEIPT_FIELDS = {
  ok: flagOf,
  experience_id: idOf,
  sent: (sent: unknown) => shapeOf(sent, { window: textOf }),
  reason: textOf,
};

export type OrgMetrics = Shaped<typeof METRICS_FIELDS>;
export type OrgMaturity = Shaped<typeof MATURITY_FIELDS>;
export type OrgPublicMirror = Shaped<typeof MIRROR_FIELDS>;
export type TelemetryReceipt = Shaped<typeof RECEIPT_FIELDS>;

/** A figure of the metrics is absent when the metrics, or that figure, could not be had: never a 0. */
export interface TelemetryPayload {
  org_iq?: number;
  loop_improvement: number;
  adoption_rate?: number;
  experiences?: number;
  standard_paths?: number;
  total_reuse?: number;
  loop_count: number;
  window: string;
}

/** Raises also for an answer that holds none of the metrics: that is no measurement of zeros. */
export const getOrgMetrics = async (signal?: AbortSignal): Promise<OrgMetrics> =>
  shapeOrRaise(await fetchApi('/api/v1/vra/orgmetrics', { signal }), METRICS_FIELDS, METRICS_DATA);

/** Null on every failure, and for an answer that names no level. */
export const getOrgMaturity = (signal?: AbortSignal): Promise<OrgMaturity | null> =>
  withFallback(
    async () => {
      const maturity = shapeOf(
        await fetchApi('/api/v1/vra/orgmetrics/maturity', { signal }),
        MATURITY_FIELDS,
      );
      return maturity.level ? maturity : null;
    },
    () => null,
  );

/** Null on every failure, and for an answer that holds none of the mirror's fields. */
export const getOrgPublicMirror = (signal?: AbortSignal): Promise<OrgPublicMirror | null> =>
  withFallback(
    async () => {
      const mirror = await fetchApi('/api/v1/vra/brain/org-public', { signal });
      return holdsData(mirror, MIRROR_DATA) ? shapeOf(mirror, MIRROR_FIELDS) : null;
    },
    () => null,
  );

export const sendFeedbackTelemetry = async (payload: TelemetryPayload): Promise<TelemetryReceipt> =>
  shapeOf(
    await fetchApi('/api/v1/vra/feedback-telemetry', {
      method: 'POST',
      body: jsonBody(payload),
      headers: { 'Content-Type': 'application/json' },
    }),
    RECEIPT_FIELDS,
  );
