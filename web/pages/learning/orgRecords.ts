// The organisation's measurements as the platform answers them, read for display.
import type { OrgMaturity, OrgMetrics, OrgPublicMirror } from '../../api/orgMetrics';
import { countOf, flagOf, isPlainObject, numberOf, shapeOf, textOf } from '../../lib/readers';

/** The metrics, or null for an answer that is no record; figures the platform left out count 0. */
export function readOrgMetrics(value: unknown): OrgMetrics | null {
  if (!isPlainObject(value)) return null;
  return shapeOf(value, {
    org_iq: countOf,
    avg_confidence: countOf,
    total_reuse: countOf,
    visibility: (levels) => shapeOf(levels, { l1: countOf, l2: countOf, l3: countOf }),
    verdict: textOf,
    experiences: countOf,
    candidates_pending: countOf,
    standard_paths: countOf,
    standard_path_reuse: countOf,
    standard_path_avg_quality: countOf,
    loop_closure_rate: countOf,
  });
}

/** The maturity, or null when the answer names no level. */
export function readOrgMaturity(value: unknown): OrgMaturity | null {
  const maturity = shapeOf(value, { level: textOf, label: (label) => textOf(label, '—'), next_hint: textOf });
  return maturity.level ? maturity : null;
}

/** The mirror, or null for an answer that is no record; a figure it left out stays absent. */
export function readOrgMirror(value: unknown): OrgPublicMirror | null {
  if (!isPlainObject(value)) return null;
  return shapeOf(value, {
    invalid_growth: flagOf,
    daa_scopes: (scopes) => shapeOf(scopes, { agents: countOf, seats: countOf, executors: numberOf }),
    org_skills: countOf,
    org_skills_reused: countOf,
    weekly_valid_tasks: countOf,
    loop_closure_rate: countOf,
    estimate: flagOf,
    redacted: flagOf,
    generated_at: textOf,
    honesty: textOf,
  });
}
