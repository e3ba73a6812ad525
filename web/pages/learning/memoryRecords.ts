// The memory center's platform records, read for display.
import type { Experience, MemoryCandidate } from '../../api/memory';
import { countOf, numberOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

export const readExperiences = (items: unknown): Experience[] =>
  shapesOf(items, {
    id: textOf,
    situation: textOf,
    action: textOf,
    outcome: textOf,
    confidence: countOf,
    attempts: countOf,
    ok_count: countOf,
    fail_count: countOf,
    reuse_count: countOf,
  });

export const readCandidates = (items: unknown): MemoryCandidate[] =>
  shapesOf(items, {
    id: textOf,
    owner: textOf,
    department: textOf,
    created_at: textOf,
    situation: textOf,
    action: textOf,
    outcome: textOf,
    status: textOf,
  });

/** The statistics; a figure the platform left out stays absent, so the page's own one is taken. */
export const readMemoryStats = (stats: unknown) =>
  shapeOf(stats, { experiences: numberOf, avg_confidence: numberOf, total_reuse: numberOf });

/** The metrics the overview takes from the organisation's; absent ones fall back to the page's. */
export const readMemoryMetrics = (metrics: unknown) =>
  shapeOf(metrics, {
    org_iq: numberOf,
    avg_confidence: numberOf,
    total_reuse: numberOf,
    verdict: textOf,
    visibility: (levels) => shapeOf(levels, { l1: numberOf, l2: numberOf, l3: numberOf }),
  });
