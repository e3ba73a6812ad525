// Governance figures: the sandbox tiers, the loop metrics with their comparison, and the release
// gate's report. No operation raises.
import { okUnlessFalse, withFallback } from './conventions';
import { fetchApi } from './request';
import { literalText } from '../lib/readers';

export interface SandboxTier {
  id: string;
  name: string;
  is_default: boolean;
  workspace_write: boolean;
  desc: string;
  note: string;
  network: string;
  human_review_required: boolean;
}

export interface LoopMetrics {
  ok: boolean;
  first_pass_rate: number;
  avg_cycles: number;
  asset_reuse: number;
  trend: string;
  verdict: string;
  honest_note: string;
  window: string;
}

type LoopFigures = { first_pass_rate: number; avg_cycles: number } | null;

export interface LoopMetricsComparison {
  ok: boolean;
  current: LoopFigures;
  previous: LoopFigures;
  trend: string;
}

export interface ReleaseGateReport {
  ok: boolean;
  has_records: boolean;
  total: number;
  passed: number;
  failed: number;
  pass_rate: number | null;
  recent: { time: string; pass: boolean; reason: string }[];
  note: string;
}

const get = <T>(path: string, fallback: T) =>
  withFallback(
    () => fetchApi<T>(path),
    () => fallback,
  );

export function getSandboxTiers(): Promise<{ ok: boolean; tiers: SandboxTier[]; note: string }> {
  return withFallback(
    async () => {
      const body = await fetchApi<Record<string, unknown>>('/api/v1/vra/sandbox/tiers');
      const tiers = Array.isArray(body.tiers) ? (body.tiers as SandboxTier[]) : [];
      return { ok: okUnlessFalse(body), tiers, note: literalText(body.note) };
    },
    () => ({ ok: false, tiers: [], note: '沙箱档位说明暂不可用' }),
  );
}

export const getLoopMetrics = () =>
  get<LoopMetrics>('/api/v1/vra/loop-metrics', {
    ok: false,
    first_pass_rate: 0,
    avg_cycles: 0,
    asset_reuse: 0,
    trend: '',
    verdict: '',
    honest_note: 'Loop 指标暂不可用',
    window: '',
  });

export const getLoopMetricsComparison = () =>
  get<LoopMetricsComparison>('/api/v1/vra/loop-metrics/compare', {
    ok: false,
    current: null,
    previous: null,
    trend: '',
  });

export const getReleaseGateReport = () =>
  get<ReleaseGateReport>('/api/v1/vra/release-gate/report', {
    ok: false,
    has_records: false,
    total: 0,
    passed: 0,
    failed: 0,
    pass_rate: null,
    recent: [],
    note: '发布门禁统计暂不可用',
  });
