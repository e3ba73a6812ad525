// The governance answers as the platform gives them, read for display: texts where texts are meant,
// figures as finite numbers, lists of records.
import type { Budget, BudgetQuotaItem } from '../../api/budget';
import type {
  LoopMetrics,
  LoopMetricsComparison,
  ReleaseGateReport,
  SandboxTier,
} from '../../api/governance';
import { countOf, flagOf, isPlainObject, numberOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

/** A figure that may be absent on purpose (no cap, no rate): null unless a finite number. */
const figureOrNull = (value: unknown): number | null => numberOf(value) ?? null;

/** The answer read by `read`, or null when it is no record. */
const recordAnswer =
  <T>(read: (answer: unknown) => T) =>
  (answer: unknown): T | null =>
    isPlainObject(answer) ? read(answer) : null;

export const readBudget = recordAnswer((budget): Budget =>
  shapeOf(budget, {
    ok: flagOf,
    used_tokens: countOf,
    used_cost_cny: countOf,
    limit_tokens: figureOrNull,
    limit_cost_cny: figureOrNull,
    blocked: flagOf,
    reason: textOf,
    period: textOf,
  }),
);

export const readQuota = (items: unknown): BudgetQuotaItem[] =>
  shapesOf(items, { period: textOf, used_tokens: countOf, used_cost_cny: countOf, blocked: flagOf });

export const readTiers = (tiers: unknown): SandboxTier[] =>
  shapesOf(tiers, {
    id: textOf,
    name: textOf,
    is_default: flagOf,
    workspace_write: flagOf,
    desc: textOf,
    note: textOf,
    network: textOf,
    human_review_required: flagOf,
  });

export const readGateReport = recordAnswer((gate): ReleaseGateReport =>
  shapeOf(gate, {
    ok: flagOf,
    has_records: flagOf,
    total: countOf,
    passed: countOf,
    failed: countOf,
    pass_rate: figureOrNull,
    recent: (recent) => shapesOf(recent, { time: textOf, pass: flagOf, reason: textOf }),
    note: textOf,
  }),
);

export const readLoopMetrics = recordAnswer((loop): LoopMetrics =>
  shapeOf(loop, {
    ok: flagOf,
    first_pass_rate: countOf,
    avg_cycles: countOf,
    asset_reuse: countOf,
    trend: textOf,
    verdict: textOf,
    honest_note: textOf,
    window: textOf,
  }),
);

const readLoopFigures = recordAnswer((figures) =>
  shapeOf(figures, { first_pass_rate: countOf, avg_cycles: countOf }),
);

export const readLoopComparison = recordAnswer((comparison): LoopMetricsComparison =>
  shapeOf(comparison, {
    ok: flagOf,
    current: readLoopFigures,
    previous: readLoopFigures,
    trend: textOf,
  }),
);
