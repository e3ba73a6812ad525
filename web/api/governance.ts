// Governance figures: the sandbox tiers, the loop metrics with their comparison, and the release
// gate's report, read here: texts, flags and finite numbers. A figure the answer does not give as a
// number is absent, so that it is never shown as a zero it is not. No operation raises.
import { fieldsOf, loadedList, shapeOfLoad, withFallback } from './conventions';
import { fetchApi } from './request';
import {
  countOf,
  flagOf,
  isFlag,
  isList,
  isNumber,
  isPlainObject,
  isText,
  literalText,
  numberOf,
  recordOf,
  shapeOf,
  shapesOf,
  textOf,
} from '../lib/readers';
import { idOf } from '../lib/platformId';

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

/** `ok` false: the metrics could not be had, and their figures are none. */
export interface LoopMetrics {
  ok: boolean;
  first_pass_rate?: number;
  avg_cycles?: number;
  asset_reuse?: number;
  trend: string;
  verdict: string;
  honest_note: string;
  window: string;
}

export type LoopFigures = { first_pass_rate?: number; avg_cycles?: number } | null;

export interface LoopMetricsComparison {
  ok: boolean;
  current: LoopFigures;
  previous: LoopFigures;
  trend: string;
}

export interface GateCheck {
  time: string;
  pass: boolean;
  reason: string;
}

export interface ReleaseGateReport {
  ok: boolean;
  has_records: boolean;
  total: number;
  /** Absent when the platform left them out: unknown, not 0. */
  passed?: number;
  failed?: number;
  pass_rate: number | null;
  recent: GateCheck[];
  note: string;
}

const readTiers = (tiers: unknown): SandboxTier[] =>
  shapesOf(tiers, {
    id: idOf,
    name: textOf,
    is_default: flagOf,
    workspace_write: flagOf,
    desc: textOf,
    note: textOf,
    network: textOf,
    human_review_required: flagOf,
  });

const readLoopMetrics = (body: unknown): LoopMetrics =>
  shapeOfLoad(
    body,
    {
      first_pass_rate: numberOf,
      avg_cycles: numberOf,
      asset_reuse: numberOf,
      trend: textOf,
      verdict: textOf,
      honest_note: textOf,
      window: textOf,
    },
    {
      ...fieldsOf(isNumber, 'first_pass_rate', 'avg_cycles', 'asset_reuse'),
      ...fieldsOf(isText, 'trend', 'verdict', 'honest_note', 'window'),
    },
  );

const readLoopFigures = (figures: unknown): LoopFigures =>
  isPlainObject(figures) ? shapeOf(figures, { first_pass_rate: numberOf, avg_cycles: numberOf }) : null;

const readComparison = (body: unknown): LoopMetricsComparison =>
  shapeOfLoad(
    body,
    { current: readLoopFigures, previous: readLoopFigures, trend: textOf },
    { current: isPlainObject, previous: isPlainObject, trend: isText },
  );

const readGateReport = (body: unknown): ReleaseGateReport =>
  shapeOfLoad(
    body,
    {
      has_records: flagOf,
      total: countOf,
      passed: numberOf,
      failed: numberOf,
      pass_rate: (rate) => numberOf(rate) ?? null,
      recent: (recent) => shapesOf(recent, { time: textOf, pass: flagOf, reason: textOf }),
      note: textOf,
    },
    {
      has_records: isFlag,
      ...fieldsOf(isNumber, 'total', 'passed', 'failed', 'pass_rate'),
      recent: isList,
      note: isText,
    },
  );

/** The answer read, else `fallback`; also when `signal` cancels the request. */
const get = <T>(path: string, read: (body: unknown) => T, fallback: T, signal?: AbortSignal) =>
  withFallback(
    async () => read(await fetchApi(path, { signal })),
    () => fallback,
  );

export function getSandboxTiers(
  signal?: AbortSignal,
): Promise<{ ok: boolean; tiers: SandboxTier[]; note: string }> {
  return get(
    '/api/v1/vra/sandbox/tiers',
    (body) => {
      const tiers = loadedList(body, 'tiers');
      return { ok: tiers !== null, tiers: readTiers(tiers), note: literalText(recordOf(body).note) };
    },
    { ok: false, tiers: [], note: '沙箱档位说明暂不可用' },
    signal,
  );
}

export const getLoopMetrics = (signal?: AbortSignal) =>
  get(
    '/api/v1/vra/loop-metrics',
    readLoopMetrics,
    {
      ok: false,
      first_pass_rate: 0,
      avg_cycles: 0,
      asset_reuse: 0,
      trend: '',
      verdict: '',
      honest_note: 'Loop 指标暂不可用',
      window: '',
    },
    signal,
  );

export const getLoopMetricsComparison = (signal?: AbortSignal) =>
  get(
    '/api/v1/vra/loop-metrics/compare',
    readComparison,
    { ok: false, current: null, previous: null, trend: '' },
    signal,
  );

export const getReleaseGateReport = (signal?: AbortSignal) =>
  get(
    '/api/v1/vra/release-gate/report',
    readGateReport,
    {
      ok: false,
      has_records: false,
      total: 0,
      passed: 0,
      failed: 0,
      pass_rate: null,
      recent: [],
      note: '发布门禁统计暂不可用',
    },
    signal,
  );
